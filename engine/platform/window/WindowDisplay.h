#pragma once

#include "DisplayBackend.h"
#include "NativeWindow.h"
#include "FileStream.h"
#include "GlyphLayout.h"
#include "Tileset.h"

#include <SFML/Graphics.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace zk {

class CellShader;

// Frames shown in a desktop window (SFML). Characters on whole cells of an unshaken frame go to the
// GPU as one grid per layer where shaders exist; the rest is drawn as vertices, in drawing order, so
// that what a screenshot shows is what drawing each of them on its own would show.
class WindowDisplay : public DisplayBackend, public NativeWindow {
  public:
    WindowDisplay();
    ~WindowDisplay() override;

    int open(const DisplayGeometry &geometry, Rgb background, std::string &problem) override;
    void close() override;
    std::unique_ptr<InputSource> makeInput() override;
    void setBackground(Rgb color) override;
    void setShake(int x, int y) override;
    void drawGlyph(const GlyphDraw &glyph) override;
    int drawPolygon(const Vector *corners, size_t count, Rgb color, unsigned char alpha) override;
    void present(const Console &frame) override;
    bool hasPixels() const override;
    NativeWindow *getNativeWindow() override;

    // NativeWindow: the window is an sf::RenderWindow.
    void *getHandle(const std::string &type) override;
    void markDrawn(float left, float top, float width, float height) override;
    unsigned getCharacterSize() const override;
    bool usesTileset() const override;

    // Makes the window, or makes it anew in place (the same object: its input keeps it) with another
    // mode and style. Returns whether it is open.
    bool makeWindow(sf::VideoMode mode, sf::Uint32 style);
    // The grid the window shows (for its input).
    const DisplayGeometry &getGeometry() const;
    // The window's colour (letterboxing shows it).
    sf::Color getBackground() const;

  private:
    // A code's glyph quad relative to its pen; blank when it shows nothing. A glyph that fills its
    // cell is stretched over the whole cell box instead of being placed at the pen.
    struct CellGlyph {
        bool known = false;
        bool blank = true;
        bool fills = false;
        GlyphLayout::Quad quad = {};
    };

    using PixelBox = GlyphLayout::Box;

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
    int loadTileset(const std::string &path);
    void prepareCellBatch();
    const CellGlyph &glyphOf(sf::Uint32 code);
    const sf::Texture &glyphTexture() const;
    void appendQuad(float left, float top, float right, float bottom, sf::Color color, float u1, float v1,
                    float u2, float v2);
    void drawCellAlone(const PixelBox &cell, sf::Uint32 code, sf::Color color, sf::Color background);
    void flushCells() const;
    void markOverlay(const PixelBox &box);
    bool overlayCovers(int column, int row) const;

    DisplayGeometry grid;
    // The font file, which FreeType reads from as long as the font is used: before the font, so
    // that it goes after it.
    std::unique_ptr<FileStream<sf::InputStream>> p_font_stream;
    sf::Font font;
    std::unique_ptr<sf::RenderWindow> p_window;
    std::unique_ptr<sf::RectangleShape> p_rectangle;
    std::unique_ptr<sf::Text> p_text;
    sf::Color window_background_color;
    int shake_x;
    int shake_y;
    GlyphLayout layout;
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
    std::unique_ptr<CellShader> p_cell_shader;
    bool use_cell_shader;
    mutable unsigned overlay_layer;
    std::vector<unsigned> overlay_stamp;
};

}  // namespace zk
