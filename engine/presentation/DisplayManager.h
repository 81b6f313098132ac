#pragma once

#include "Console.h"
#include "Color.h"
#include "FileStream.h"
#include "GlyphLayout.h"
#include "Justification.h"
#include "Manager.h"
#include "Tileset.h"
#include "Vector.h"

#include <SFML/Graphics.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zk {

// Most characters on either side of the grid (window_horizontal_chars, window_vertical_chars). An
// 8K screen (7680 x 4320 pixels) in the smallest legible cells (4 x 6 pixels) holds 1920 x 720
// characters, and a terminal fewer still; beyond this the grids alone would take gigabytes.
const int MAX_GRID_CHARS = 2048;

class CellShader;
class Frame;
class TerminalDisplay;
class TerminalSession;

// Width and height of one character cell in pixels. Only meaningful after the display started
// (before, they divide 0 by 0).
float charWidth();
float charHeight();
// Converts a position in cells to pixels.
Vector spacesToPixels(Vector spaces);
// Converts a position in pixels to cells.
Vector pixelsToSpaces(Vector pixels);
// The SFML colour of an engine colour; CUSTOM and unknown colours give white (with a log line).
sf::Color colorToSFML(Color color);
// Writes the RGB bytes of an engine colour; leaves them untouched for CUSTOM and unknown colours.
void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b);

// Owns the window and turns character cells into pixels. Characters and shapes drawn during a
// game-loop turn are collected and reach the window, in drawing order, at swapBuffers (or when
// getWindow is asked for the window), so what a screenshot shows is what drawing each of them on its
// own would show. Characters on whole cells go to the GPU as one grid per layer where shaders exist;
// the rest is drawn as vertices.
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
    // a background-coloured cell. Returns 0, or -1 when not started, headless or windowless.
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
    int drawPolygon(const sf::Vector2f *corners, size_t count, sf::Color color);

    // Shows what was drawn since the last call and clears the back buffer. Returns 0, or -1 when not
    // started, headless or windowless.
    int swapBuffers();
    // Sets the colour of empty cells; before start-up the colour is kept for the next start-up.
    // Returns false in headless mode.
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
    // True when there is a window to draw into.
    bool hasWindow() const;
    // True when the characters come from a bitmap tileset (a font_file ending in ".png").
    bool usesTileset() const;
    // The window, or null when there is none. Characters drawn so far are put into the window
    // first, so whatever the caller draws lands on top of them; report it with markDrawn so that
    // cells drawn later in the frame cover it as they cover characters.
    sf::RenderWindow *getWindow() const;
    // The terminal display when drawing in a terminal, else null.
    const TerminalDisplay *getTerminalDisplay() const;
    // Records that something was drawn straight into the window over these pixels (in view
    // coordinates), so that the cells drawn later in the frame paint their background over it.
    void markDrawn(sf::FloatRect pixels);

    // While on, characters that would land above or left of the view's origin on the screen
    // (WorldManager::getViewOrigin) are dropped: those cells belong to view objects. The world
    // manager turns it on for world objects while it draws them.
    void setClipToView(bool new_clip_to_view);
    // Whether frames go to the terminal (display_backend terminal) instead of a window.
    bool isTerminal() const;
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
    DisplayManager();
    DisplayManager(const DisplayManager &) = delete;
    DisplayManager &operator=(const DisplayManager &) = delete;

    // A code's glyph quad relative to its pen; blank when it shows nothing. A glyph that fills its
    // cell is stretched over the whole cell box instead of being placed at the pen.
    struct CellGlyph {
        bool known = false;
        bool blank = true;
        bool fills = false;
        GlyphLayout::Quad quad = {};
    };

    using PixelBox = GlyphLayout::Box;

    bool drawingReady() const;
    void startFrame();
    bool bucketRange(const PixelBox &box, int &first_column, int &last_column, int &first_row,
                     int &last_row) const;
    void noteDrawn(const PixelBox &box);
    bool drawnUnder(const PixelBox &cell, PixelBox &paint) const;
    // The grid cells a box touches, with a cell more on every side; false when it touches none.
    bool gridRange(const PixelBox &box, int &first_column, int &last_column, int &first_row,
                   int &last_row) const;
    // Loads the font named by the configuration from the first place that has it (see FontLookup.h).
    int loadFont(const std::string &name);
    void prepareCellBatch();
    void releaseWindow();
    int loadTileset(const std::string &path);
    const CellGlyph &glyphOf(sf::Uint32 code);
    const sf::Texture &glyphTexture() const;
    sf::Uint32 glyphCodeOf(char ch) const;
    int drawGlyph(Vector world_pos, char32_t ch, sf::Uint32 glyph_code, Rgb fg, const Rgb *p_bg);
    int drawText(Vector world_pos, const std::string &str, Justification just, Color color,
                 const Color *p_background);
    void appendQuad(float left, float top, float right, float bottom, sf::Color color, float u1, float v1,
                    float u2, float v2);
    void drawCellAlone(const PixelBox &cell, sf::Uint32 code, sf::Color color, sf::Color background);
    void flushCells() const;
    void recordCell(Cell *p_cell, char32_t ch, Rgb fg, Rgb bg);
    bool outsideView(Vector world_pos) const;
    bool gridCellOf(Vector view_pos, int &column, int &row) const;
    void markOverlay(const PixelBox &box);
    bool overlayCovers(int column, int row) const;
    Cell *drawingCellAt(Vector world_pos);
    Cell *drawingCellAtView(Vector view_pos);
    int startTerminal();
    void releaseTerminal();
    void presentInTerminal();
    Rgb backgroundRgb() const;

    // The font file, which FreeType reads from as long as the font is used: before the font, so
    // that it goes after it.
    std::unique_ptr<FileStream> p_font_stream;
    sf::Font font;
    sf::RenderWindow *p_window;
    int window_horizontal_pixels;
    int window_vertical_pixels;
    int window_horizontal_chars;
    int window_vertical_chars;
    sf::RectangleShape *p_rectangle;
    sf::Color window_background_color;
    sf::Text *p_text;
    int shake_duration;
    int shake_scale_x;
    int shake_scale_y;
    int shake_x;
    int shake_y;

    // A colour set before start-up wins over the configured one at the next start-up.
    bool has_preset_background;
    GlyphLayout layout;
    Color preset_background;
    // Cells of the current turn as triangles (two per background, two per glyph) in drawing order,
    // textured from the font's page; backgrounds sample its opaque white corner.
    bool batch_cells;
    mutable std::vector<sf::Vertex> cell_vertices;
    // Glyphs by the code the font is asked for: a table for the first 256, a map beyond.
    CellGlyph glyphs[256];
    std::unordered_map<sf::Uint32, CellGlyph> high_glyphs;
    sf::Uint32 char_codes[256];
    // The bitmap tileset characters come from instead of the font, when one is used.
    Tileset tileset;
    bool use_tileset;
    // A cell's background only changes pixels where something was drawn earlier in the frame (it
    // has the colour the frame was cleared to), so it is painted only over the part of it where
    // something lies. What was drawn is kept as one box per bucket of about 16 x 16 pixels,
    // stamped with the frame it belongs to.
    sf::Color cleared_color;
    int bucket_columns;
    int bucket_rows;
    float bucket_width;
    float bucket_height;
    unsigned frame_stamp;
    std::vector<PixelBox> drawn;
    std::vector<unsigned> drawn_stamp;
    // Cells set on the shader's grid are stamped one by one instead: thousands of them a frame.
    std::vector<unsigned> grid_drawn_stamp;
    // Characters on whole cells of an unshaken frame go to the cell shader's pending layer, which
    // is drawn under the pending vertices; a cell that pending vertices touch (stamped with the
    // layer's number) first has both drawn, so that it covers them. The shader is made with the
    // window: its textures need a graphics context.
    CellShader *p_cell_shader;
    bool use_cell_shader;
    mutable unsigned overlay_layer;
    std::vector<unsigned> overlay_stamp;
    // What the frame being drawn and the last frame shown hold, cell by cell.
    Console screen_drawing;
    Console screen_shown;
    bool clip_to_view;
    // In a terminal: its raw mode and screen modes, and what writes the frames; null otherwise.
    TerminalSession *p_session;
    TerminalDisplay *p_terminal;
    std::string start_problem;
    bool screen_file_failed;
};

}  // namespace zk
