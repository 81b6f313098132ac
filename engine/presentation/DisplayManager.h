#pragma once

#include "Color.h"
#include "Manager.h"
#include "Vector.h"

#include <SFML/Graphics.hpp>

namespace zk {

// Width and height of one character cell in pixels. Only meaningful after the display started.
float charWidth();
float charHeight();
// Converts a position in cells to pixels, and back.
Vector spacesToPixels(Vector spaces);
Vector pixelsToSpaces(Vector pixels);
// The SFML colour of an engine colour; CUSTOM and unknown colours give white.
sf::Color colorToSFML(Color color);
// The RGB bytes of an engine colour; leaves them untouched for CUSTOM and unknown colours.
void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b);

// Owns the window and turns character cells into pixels.
class DisplayManager : public Manager {
  public:
    static DisplayManager &getInstance();
    ~DisplayManager() override;

    // Opens the window from the configuration (or none in headless mode). Returns 0, or -1 when the
    // window, font or drawing objects cannot be made.
    int startUp() override;
    // Closes the window.
    void shutDown() override;

    // Shows what was drawn since the last call and clears the back buffer. Returns 0, or -1 when
    // there is no window.
    int swapBuffers();
    // Sets the colour of empty cells. Returns false in headless mode.
    bool setBackgroundColor(Color new_color);

    // Size of the character grid, and of the window in pixels.
    int getHorizontal() const;
    int getVertical() const;
    int getHorizontalPixels() const;
    int getVerticalPixels() const;
    // The window, or null when there is none.
    sf::RenderWindow *getWindow() const;

  private:
    DisplayManager();
    DisplayManager(const DisplayManager &) = delete;
    DisplayManager &operator=(const DisplayManager &) = delete;

    bool drawingReady() const;

    sf::Font font;
    sf::RenderWindow *p_window;
    int window_horizontal_pixels;
    int window_vertical_pixels;
    int window_horizontal_chars;
    int window_vertical_chars;
    sf::RectangleShape *p_rectangle;
    sf::Color window_background_color;
    sf::Text *p_text;
};

}  // namespace zk
