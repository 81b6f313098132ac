#pragma once

#include "Console.h"
#include "Color.h"
#include "Justification.h"
#include "Manager.h"
#include "Vector.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The window's own types, for the games that draw into it themselves: such a game includes SFML.
namespace sf {
class Color;
class RenderWindow;
}  // namespace sf

namespace zk {

// Most characters on either side of the grid (window_horizontal_chars, window_vertical_chars). An
// 8K screen (7680 x 4320 pixels) in the smallest legible cells (4 x 6 pixels) holds 1920 x 720
// characters, and a terminal fewer still; beyond this the grids alone would take gigabytes.
const int MAX_GRID_CHARS = 2048;

class DisplayBackend;
class Frame;
class InputManager;
class InputSource;

// Width and height of one character cell in pixels. Only meaningful after the display started
// (before, they divide 0 by 0).
float charWidth();
float charHeight();
// A world position as a screen cell position: the view's corner lands on the view's origin (the
// screen cell where the world starts, below and right of the view objects' rows), and back.
Vector worldToView(Vector world_pos);
Vector viewToWorld(Vector view_pos);
// Converts a position in cells to pixels.
Vector spacesToPixels(Vector spaces);
// Converts a position in pixels to cells.
Vector pixelsToSpaces(Vector pixels);
// The RGB of an engine colour; CUSTOM and unknown colours give white (with a log line).
Rgb colorToRgb(Color color);
// The SFML colour of an engine colour; CUSTOM and unknown colours give white (with a log line).
template <class SfmlColor = sf::Color>
SfmlColor colorToSFML(Color color) {
    Rgb rgb = colorToRgb(color);
    return SfmlColor(rgb.r, rgb.g, rgb.b);
}
// Writes the RGB bytes of an engine colour; leaves them untouched for CUSTOM and unknown colours.
void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b);

// Turns what the game draws into frames: each frame is a console of cells (what getScreen shows,
// the same wherever the game runs) and goes, with what lies between cells, to the display the
// configuration chose (a window, a terminal, or none when headless). In a window, characters and
// shapes drawn during a game-loop turn reach it in drawing order at swapBuffers (or when getWindow is
// asked for the window), so what a screenshot shows is what drawing each of them on its own would show.
class DisplayManager : public Manager {
  public:
    static DisplayManager &getInstance();
    ~DisplayManager() override;

    // Opens the window from the configuration (or none in headless mode). Returns 0, or -1 when the
    // grid is larger than MAX_GRID_CHARS on a side, or the window, font or drawing objects cannot
    // be made.
    int startUp() override;
    // Closes the window and releases the drawing objects.
    void shutDown() override;
    // Why the last startUp failed, in words for the person starting the game ("no window could be
    // opened: ..."); not meaningful after a successful one.
    const std::string &getStartProblem() const;
    // Whether the last shutDown was asked for the screen text ("ZELKOR_SCREEN") and could not
    // write it.
    bool screenFileFailed() const;

    // Draws ch at a world position in a named colour (CUSTOM and invalid colours draw in white), over
    // a background-coloured cell. Returns 0, or -1 when not started or headless (headless, the screen's
    // cell is drawn all the same, as in every display).
    int drawCh(Vector world_pos, char ch, Color color = COLOR_DEFAULT);
    // Draws ch at a world position in the colour (r, g, b). Returns as the other form.
    int drawCh(Vector world_pos, char ch, unsigned char r, unsigned char g, unsigned char b);
    // The same for any Unicode code point (box drawing, shades, arrows, accented letters). A code
    // point the font or tileset lacks draws its replacement glyph. Returns as above.
    int drawCh(Vector world_pos, char32_t ch, Color color = COLOR_DEFAULT);
    int drawCh(Vector world_pos, char32_t ch, unsigned char r, unsigned char g, unsigned char b);
    // Draws ch in color over a cell painted in background instead of the window's colour; what is
    // drawn later over the cell covers it as usual. Returns as above.
    int drawCh(Vector world_pos, char ch, Color color, Color background);
    int drawCh(Vector world_pos, char32_t ch, Color color, Color background);
    int drawCh(Vector world_pos, char ch, Rgb color, Rgb background);
    int drawCh(Vector world_pos, char32_t ch, Rgb color, Rgb background);
    // Draws str (UTF-8; bytes that are not valid UTF-8 draw the replacement character) on one row,
    // placed by just around world_pos, one cell per code point. Returns 0, or -1 when not started
    // or headless; characters that fail to draw do not stop the rest.
    int drawString(Vector world_pos, std::string str, Justification just, Color color = COLOR_DEFAULT);
    // The same over cells painted in background.
    int drawString(Vector world_pos, std::string str, Justification just, Color color, Color background);
    // Draws frame centred on world_pos, skipping the transparent character. Returns what Frame::draw
    // returns.
    int drawFrame(Vector world_pos, const Frame &frame, Color color, char32_t transparent);
    int drawFrame(Vector world_pos, const Frame &frame, Color color, int transparent);
    // Draws every cell of console, its top-left cell at world_pos, into the frame in drawing order
    // like any other drawing (what is drawn later covers it); cells whose background is the console's
    // key colour are left out. Returns 0, or -1 when not started.
    int drawConsole(const Console &console, Vector world_pos);

    // Draws a filled convex polygon, its corners given in window pixels in order around it, in
    // colour (alpha blended), in drawing order with the characters. Returns 0, or -1 when there is no
    // window or fewer than three corners.
    int drawPolygon(const Vector *corners, size_t count, Rgb color, unsigned char alpha = 255);
    // The same with the window's own types (sf::Vector2f corners, an sf::Color).
    template <class Point, class SfmlColor>
    int drawPolygon(const Point *corners, size_t count, SfmlColor color);
    // Draws a shape: the polygon in a window, and in every display the character ch in the cell
    // nearest world_pos, its colour blended over the cell's by opacity, so that a terminal shows it
    // and every backend's screen holds the same cells. Returns 0, or -1 when not started.
    int drawShape(Vector world_pos, const Vector *corners, size_t count, char32_t ch, Rgb color,
                  unsigned char opacity);

    // Shows what was drawn since the last call and clears the back buffer. Returns 0, or -1 when not
    // started or headless (headless, the frame still becomes the screen).
    int swapBuffers();
    // Sets the colour of empty cells, in every display's screen; before start-up the colour is kept
    // for the next start-up. Returns true, or false in headless mode.
    bool setBackgroundColor(Color new_color);
    // Shakes the characters by up to scale_x, scale_y pixels for the next duration swapBuffers
    // calls; with add, the values add to the current ones. Returns 0, or -1 (nothing changed) when a
    // resulting value would be negative or too large.
    int shake(int scale_x, int scale_y, int duration, bool add = false);

    // Size of the character grid, and of the window in pixels.
    int getHorizontal() const;
    int getVertical() const;
    int getHorizontalPixels() const;
    int getVerticalPixels() const;
    // The character size glyphs are drawn at: the configured one, made smaller where needed so that
    // every printable character fits whole inside its cell. 0 before start-up and in headless mode.
    unsigned getCharacterSize() const;
    // True when frames reach a window or a terminal, false headless and before start-up.
    bool isVisible() const;
    // True when there is a window to draw into.
    bool hasWindow() const;
    // True when the characters come from a bitmap tileset (a font_file ending in ".png").
    bool usesTileset() const;
    // The window, or null when there is none. Characters drawn so far are put into the window
    // first, so whatever the caller draws lands on top of them; report it with markDrawn so that
    // cells drawn later in the frame cover it as they cover characters.
    sf::RenderWindow *getWindow() const;
    // Records that something was drawn straight into the window over these pixels (in view
    // coordinates), so that the cells drawn later in the frame paint their background over it.
    void markDrawn(float left, float top, float width, float height);
    // The same for an sf::FloatRect.
    template <class Rect>
    void markDrawn(const Rect &pixels) {
        markDrawn(pixels.left, pixels.top, pixels.width, pixels.height);
    }

    // Where the world's view shows: the world position at the view's corner and the screen cell it is
    // drawn at (the view's origin). The world manager keeps it up to date.
    void placeView(Vector corner, Vector origin);

    // While on, characters that would land above or left of the view's origin on the screen
    // (WorldManager::getViewOrigin) are dropped: those cells belong to view objects. The world
    // manager turns it on for world objects while it draws them.
    void setClipToView(bool new_clip_to_view);
    // Whether frames go to the terminal (display_backend terminal) instead of a window.
    bool isTerminal() const;
    // The display backends this build holds, by the names display_backend takes ("headless" first;
    // "window" and "terminal" when they were built, see BuildOptions.h).
    static std::vector<std::string> getBackendNames();
    // Puts ch in the colour fg, blended over the cell's background by opacity, into the cell nearest
    // world_pos of the frame being drawn: how a terminal shows what has no character of its own
    // (shapes, particles). Returns 0, or -1 when not started.
    int drawCell(Vector world_pos, char32_t ch, Rgb fg, unsigned char opacity = 255);

    // The cells the last swapBuffers showed (kept in headless mode too): each character drawn at
    // the cell nearest its position, later drawing covering earlier. Empty before start-up.
    const Console &getScreen() const;
    // The last frame's rows as UTF-8 text, each followed by a newline.
    std::string getScreenText() const;

  private:
    // The input manager reads the keyboard and mouse of the display this one opened.
    friend class InputManager;
    friend Vector worldToView(Vector world_pos);
    friend Vector viewToWorld(Vector view_pos);

    DisplayManager();
    // The keyboard and mouse of the display opened at start-up; null before.
    std::unique_ptr<InputSource> makeInput();
    DisplayManager(const DisplayManager &) = delete;
    DisplayManager &operator=(const DisplayManager &) = delete;

    // Records a character in the frame's console and hands it to the display. from_byte: drawn from
    // a char.
    int drawGlyph(Vector world_pos, char32_t ch, bool from_byte, Rgb fg, const Rgb *p_bg);
    int drawText(Vector world_pos, const std::string &str, Justification just, Color color,
                 const Color *p_background);
    bool outsideView(Vector world_pos) const;
    bool gridCellOf(Vector view_pos, int &column, int &row) const;
    Cell *drawingCellAt(Vector world_pos);
    Cell *drawingCellAtView(Vector view_pos);
    Rgb backgroundRgb() const;
    // Sets the next frame's shake offsets, counting the shake down.
    void nextShake();
    // What drawing returns once the frame holds it: 0 where frames are shown, -1 headless.
    int shown() const;

    std::unique_ptr<DisplayBackend> p_backend;
    // The name it was chosen by (Backends.h), while one is open.
    std::string backend_name;
    int window_horizontal_pixels;
    int window_vertical_pixels;
    int window_horizontal_chars;
    int window_vertical_chars;
    Rgb background;
    int shake_duration;
    int shake_scale_x;
    int shake_scale_y;
    int shake_x;
    int shake_y;
    // A colour set before start-up wins over the configured one at the next start-up.
    bool has_preset_background;
    Color preset_background;
    // What the frame being drawn and the last frame shown hold, cell by cell.
    Console screen_drawing;
    Console screen_shown;
    bool clip_to_view;
    Vector view_corner;
    Vector view_origin;
    std::string start_problem;
    bool screen_file_failed;
};

template <class Point, class SfmlColor>
int DisplayManager::drawPolygon(const Point *corners, size_t count, SfmlColor color) {
    // Shapes have at most a few corners; more than this are not a polygon anyone draws.
    const size_t MOST = 64;
    if (!corners || count < 3 || count > MOST) return -1;
    Vector points[MOST];
    for (size_t i = 0; i < count; i++) points[i] = Vector(corners[i].x, corners[i].y);
    return drawPolygon(points, count, Rgb{color.r, color.g, color.b}, color.a);
}

}  // namespace zk
