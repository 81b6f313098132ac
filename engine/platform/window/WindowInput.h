#pragma once

#include "InputState.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

namespace zk {

class WindowDisplay;

// The keyboard and mouse of the window a WindowDisplay draws in: pushes what the window reports
// (keys by their engine numbers, text, the mouse with its cell, resizes, focus lost, closed) into
// the input state. The window owns Alt+Enter (full screen) and keeps the picture's proportions when
// resized.
class WindowInput : public InputState {
  public:
    // display and window outlive this.
    WindowInput(WindowDisplay &display, sf::RenderWindow &window);

    // The pointer where the window says it is now, while it is over the picture.
    bool getPointer(Vector &view_pos) const override;
    void forgetKeysDown() override;

  protected:
    int readDevice() override;
    // What the keyboard and mouse hold now, whichever window has them.
    bool stillDown(Keyboard::Key key) const override;
    bool stillDown(Mouse::Button button) const override;

  private:
    void pushKey(const sf::Event &event);
    void pushMouse(const sf::Event &event);
    // Fits the picture to the window's new size and tells the game.
    void pushResize(unsigned width, unsigned height);
    // Cells of a window pixel, through the window's view: a resized window shows the picture scaled
    // or letterboxed, and the pointer must land on the cell drawn under it.
    Vector cellsOf(int pixel_x, int pixel_y) const;
    // Shows the picture in the window with its cells' proportions (or stretched, when configured).
    void fitView();
    // Alt+Enter: the window goes full screen, or back to its configured size; keys let go meanwhile
    // are released for the game, and the new size is sent.
    void toggleFullScreen();

    WindowDisplay &display;
    sf::RenderWindow &window;
    bool full_screen;
    // Whether the Enter of an Alt+Enter is down: its repeats and release are the window's too.
    bool toggle_key_held;
};

}  // namespace zk
