#include "WindowDisplay.h"

#include "CellShader.h"
#include "Config.h"
#include "FontLookup.h"
#include "LogManager.h"
#include "WindowInput.h"
#include "XDisplay.h"

#include <algorithm>  // std::min, std::max, std::fill
#include <cctype>     // std::tolower
#include <cmath>      // std::floor
#include <cstdlib>    // std::getenv
#include <locale>
#include <sstream>  // std::ostringstream, std::istringstream

namespace zk {

namespace {

// Largest window side accepted, in pixels: what graphics drivers commonly allow for a texture.
const int MAX_WINDOW_PIXELS = MAX_TEXTURE_SIDE;

// Largest font file, in bytes: the largest font collections (all of CJK in one file) are a few
// tens of megabytes.
const long long FONT_FILE_LIMIT = 256 * 1024 * 1024;

const char *const NO_WINDOW =
    "no window could be opened: the game needs an X display (or display_backend:terminal,)";

// Texture coordinate in the middle of the 2x2 opaque white square at the corner of every glyph
// page: a quad sampling only there shows its vertex colour unchanged.
const float WHITE_TEXEL = 1.0f;

bool hasPngSuffix(const std::string &path) {
    if (path.size() < 4) return false;
    std::string suffix = path.substr(path.size() - 4);
    for (char &c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".png";
}

sf::Color toSfml(Rgb color, unsigned char alpha = 255) { return sf::Color(color.r, color.g, color.b, alpha); }

}  // namespace

WindowDisplay::WindowDisplay()
    : window_background_color(sf::Color::Black),
      shake_x(0),
      shake_y(0),
      batch_cells(false),
      char_codes(),
      use_tileset(false),
      cleared_color(sf::Color::Black),
      bucket_columns(0),
      bucket_rows(0),
      bucket_width(0),
      bucket_height(0),
      frame_stamp(0),
      use_cell_shader(false),
      overlay_layer(1) {}

WindowDisplay::~WindowDisplay() { close(); }

int WindowDisplay::open(const DisplayGeometry &geometry, Rgb background, std::string &problem) {
    LogManager &log = LogManager::getInstance();
    Config &config = Config::getInstance();
    close();
    grid = geometry;
    shake_x = shake_y = 0;
    if (!grid.usable(problem)) return -1;
    if (grid.horizontal_pixels > MAX_WINDOW_PIXELS || grid.vertical_pixels > MAX_WINDOW_PIXELS) {
        // X11 keeps sizes in 16 bits and graphics drivers cap textures lower still: beyond this a
        // window either never appears (SFML retries forever) or ends the process inside Xlib.
        log.writeLog("DisplayManager::startUp(): Error! window of %d x %d pixels larger than %d x %d.",
                     grid.horizontal_pixels, grid.vertical_pixels, MAX_WINDOW_PIXELS, MAX_WINDOW_PIXELS);
        problem = "the window size in the configuration is not usable";
        return -1;
    }
    // Held until this function returns, by when the window holds a connection of its own: until
    // then every connection SFML opens and closes could be the server's last and let it reset.
    XDisplay x_display;
#if defined(__linux__)
    // Without an X display SFML aborts the whole program (already when asked for the desktop's
    // mode) instead of failing to create the window.
    const char *display_name = std::getenv("DISPLAY");
    if (!display_name) {
        log.writeLog("DisplayManager::startUp(): Error! no X display: DISPLAY is not set.");
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        problem = NO_WINDOW;
        return -1;
    }
    // A DISPLAY naming a display that cannot be reached aborts the program inside SFML too.
    if (x_display.open() != 0) {
        log.writeLog("DisplayManager::startUp(): Error! cannot open X display '%s'.", display_name);
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        problem = NO_WINDOW;
        return -1;
    }
#endif
    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    log.writeLog(5, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
                 static_cast<int>(desktop.width), static_cast<int>(desktop.height));

    if (!makeWindow(sf::VideoMode(grid.horizontal_pixels, grid.vertical_pixels, 32),
                    static_cast<sf::Uint32>(config.getWindowStyle()))) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        problem = NO_WINDOW;
        return -1;
    }

    if (loadFont(config.getFontFile()) != 0) {
        problem = "the font '" + config.getFontFile() +
                  "' could not be loaded (it is looked for first in the folder the game is started in)";
        return -1;
    }
    float cell_width = grid.cellWidth(), cell_height = grid.cellHeight();
    p_rectangle = std::make_unique<sf::RectangleShape>(sf::Vector2f(cell_width, cell_height));
    p_text = std::make_unique<sf::Text>();
    if (use_tileset) {
        // Tiles are stretched over their cells: font_scale has nothing to scale.
        p_text->setCharacterSize(
            layout.fitTiles(cell_width, cell_height, tileset.getTileWidth(), tileset.getTileHeight()));
    } else {
        p_text->setFont(font);
        p_text->setStyle(sf::Text::Bold);
        float size = std::min(cell_width, cell_height) * config.getFontScale();
        // A zero, negative or absurd font scale must not become a glyph size FreeType refuses or
        // chokes on.
        if (!(size >= 1)) size = 1;
        if (size > 1000) size = 1000;
        // A glyph wider or taller than its cell would lose its edges to the neighbouring cells.
        p_text->setCharacterSize(layout.fit(font, cell_width, cell_height, static_cast<unsigned>(size)));
    }

    prepareCellBatch();
    p_cell_shader = std::make_unique<CellShader>();
    use_cell_shader =
        batch_cells && p_cell_shader->prepare(*p_window, font, layout, grid.horizontal_chars,
                                              grid.vertical_chars, grid.horizontal_pixels,
                                              grid.vertical_pixels, use_tileset ? &tileset : nullptr);
    if (batch_cells && !use_cell_shader) {
        log.writeLog(1, "DisplayManager::startUp(): Warning! no cell shader, drawing cells as vertices.");
    }
    overlay_stamp.assign(static_cast<size_t>(grid.horizontal_chars) * grid.vertical_chars, 0);
    overlay_layer = 1;
    grid_drawn_stamp.assign(overlay_stamp.size(), 0);

    setBackground(background);
    // Nothing is drawn under the first frame's cells either.
    p_window->clear(window_background_color);
    startFrame();
    return 0;
}

bool WindowDisplay::makeWindow(sf::VideoMode mode, sf::Uint32 style) {
    Config &config = Config::getInstance();
    sf::String title(config.getWindowTitle(), std::locale());
    // SFML speaks on standard error, and where the system cannot sync (a virtual X server) it says so
    // already when it makes the window, which asks for no sync. The loop paces the frames either
    // way: that line is dropped, and whatever else SFML says goes to the log, not the player's
    // terminal.
    std::ostringstream sfml_says;
    std::streambuf *p_error_buffer = sf::err().rdbuf(sfml_says.rdbuf());
    if (p_window) {
        p_window->create(mode, title, style);
    } else {
        p_window = std::make_unique<sf::RenderWindow>(mode, title, style, sf::ContextSettings());
    }
    if (p_window->isOpen()) p_window->setVerticalSyncEnabled(true);
    sf::err().rdbuf(p_error_buffer);
    std::istringstream said(sfml_says.str());
    for (std::string line; std::getline(said, line);) {
        if (!line.empty() && line != "Setting vertical sync not supported")
            LogManager::getInstance().writeLog(1, "DisplayManager::startUp(): SFML says: %s", line.c_str());
    }
    if (!p_window->isOpen()) return false;
    p_window->setMouseCursorVisible(config.getShowMouse());
    return true;
}

int WindowDisplay::loadFont(const std::string &name) {
    LogManager &log = LogManager::getInstance();
    std::vector<std::string> places = fontFilePlaces(name, programFolder(), installedDataFolder());
    std::string path = firstReadableFile(places);
    if (path.empty()) {
        std::string tried;
        for (const std::string &place : places) tried += (tried.empty() ? "'" : ", '") + place + "'";
        log.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.", name.c_str());
        log.writeLog("DisplayManager::startUp(): Error! font file not found; tried %s.", tried.c_str());
        return -1;
    }
    use_tileset = false;
    if (hasPngSuffix(path)) return loadTileset(path);
    // FreeType reads the font as glyphs are needed: from the bytes of the file that was checked, read
    // once and kept, so that a font rewritten while the game runs changes nothing.
    auto p_stream = std::make_unique<FileStream<sf::InputStream>>();
    if (p_stream->open(path, FONT_FILE_LIMIT) != 0 || p_stream->readIntoMemory() != 0) {
        log.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.", path.c_str());
        log.writeLog("DisplayManager::startUp(): Error! font file '%s' is %s.", path.c_str(),
                     p_stream->getFile().getProblem().c_str());
        return -1;
    }
    if (!font.loadFromStream(*p_stream)) {
        log.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.", path.c_str());
        return -1;
    }
    p_font_stream = std::move(p_stream);
    log.writeLog("DisplayManager::startUp(): font from '%s'.", path.c_str());
    return 0;
}

int WindowDisplay::loadTileset(const std::string &path) {
    LogManager &log = LogManager::getInstance();
    if (tileset.loadFromFile(path) != 0) {
        log.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.", path.c_str());
        return -1;
    }
    use_tileset = true;
    log.writeLog("DisplayManager::startUp(): tileset of %d x %d pixel tiles from '%s'.",
                 tileset.getTileWidth(), tileset.getTileHeight(), path.c_str());
    return 0;
}

void WindowDisplay::prepareCellBatch() {
    // The codes sf::Text would show for each char; glyphs are fetched again for the new font.
    for (int c = 0; c < 256; c++) {
        sf::String one(static_cast<char>(c), std::locale());
        char_codes[c] = one.isEmpty() ? 0 : one[0];
        glyphs[c] = CellGlyph();
    }
    high_glyphs.clear();
    cell_vertices.clear();

    // Buckets of about 16 pixels, at most 256 to a side whatever the window's size.
    bucket_columns = std::max(1, std::min(256, (grid.horizontal_pixels + 15) / 16));
    bucket_rows = std::max(1, std::min(256, (grid.vertical_pixels + 15) / 16));
    bucket_width = static_cast<float>(grid.horizontal_pixels) / bucket_columns;
    bucket_height = static_cast<float>(grid.vertical_pixels) / bucket_rows;
    drawn.assign(static_cast<size_t>(bucket_columns) * bucket_rows, PixelBox{0, 0, 0, 0});
    drawn_stamp.assign(drawn.size(), 0);
    frame_stamp = 0;
    // A tileset's texture has its white rows for backgrounds.
    if (use_tileset) {
        batch_cells = true;
        return;
    }

    // sf::Text fetches these two before any character; doing the same lays the glyph page out as
    // drawing cell by cell would.
    unsigned size = p_text->getCharacterSize();
    font.getGlyph(L'x', size, true);
    font.getGlyph(L' ', size, true);
    // Backgrounds sample the opaque white corner SFML reserves in each glyph page; a page without
    // it is drawn cell by cell instead.
    sf::Image page = font.getTexture(size).copyToImage();
    batch_cells = page.getSize().x >= 2 && page.getSize().y >= 2;
    for (unsigned x = 0; batch_cells && x < 2; x++) {
        for (unsigned y = 0; y < 2; y++) batch_cells = batch_cells && page.getPixel(x, y) == sf::Color::White;
    }
    if (!batch_cells) {
        LogManager::getInstance().writeLog(
            1,
            "DisplayManager::startUp(): Warning! font page has no white corner, drawing cells one by one.");
    }
}

void WindowDisplay::close() {
    // The tileset's texture and the shader's go while the window's graphics context is still there.
    tileset = Tileset();
    use_tileset = false;
    p_cell_shader.reset();
    use_cell_shader = false;
    if (p_window) p_window->close();
    p_window.reset();
    p_text.reset();
    p_rectangle.reset();
    cell_vertices.clear();
}

std::unique_ptr<InputSource> WindowDisplay::makeInput() {
    if (!p_window) return nullptr;
    return std::make_unique<WindowInput>(*this, *p_window);
}

void WindowDisplay::setBackground(Rgb color) {
    window_background_color = toSfml(color);
    if (p_rectangle) p_rectangle->setFillColor(window_background_color);
}

sf::Color WindowDisplay::getBackground() const { return window_background_color; }

const DisplayGeometry &WindowDisplay::getGeometry() const { return grid; }

void WindowDisplay::setShake(int x, int y) {
    shake_x = x;
    shake_y = y;
}

void WindowDisplay::drawGlyph(const GlyphDraw &glyph) {
    if (!p_window) return;
    sf::Uint32 glyph_code = glyph.from_byte ? char_codes[glyph.ch & 0xff] : glyph.ch;
    sf::Color color = toSfml(glyph.fg);
    sf::Color back = glyph.own_background ? toSfml(glyph.bg) : window_background_color;

    if (use_cell_shader && shake_x == 0 && shake_y == 0 && glyph.on_grid) {
        if (overlayCovers(glyph.column, glyph.row)) flushCells();
        p_cell_shader->set(glyph.column, glyph.row, glyph_code, color, back);
        grid_drawn_stamp[static_cast<size_t>(glyph.row) * grid.horizontal_chars + glyph.column] = frame_stamp;
        return;
    }

    PixelBox cell = layout.cellBox(glyph.view_pos.getX(), glyph.view_pos.getY());
    if (!batch_cells) {
        drawCellAlone(cell, glyph_code, color, back);
        return;
    }

    PixelBox paint = cell;
    if (back != cleared_color) {
        // Not the colour the frame was cleared to: it shows even where nothing lies under it.
        noteDrawn(cell);
    } else if (!drawnUnder(cell, paint)) {
        paint.right = paint.left;
    }
    if (paint.left < paint.right) {
        appendQuad(paint.left, paint.top, paint.right, paint.bottom, back, WHITE_TEXEL, WHITE_TEXEL,
                   WHITE_TEXEL, WHITE_TEXEL);
        markOverlay(paint);
    }

    const CellGlyph &shown = glyphOf(glyph_code);
    if (shown.blank) return;
    // The glyph shakes with its cell, and never reaches past the room every cell has, so a glyph
    // too big for a tiny cell is cut rather than spilled over its neighbours. One that fills its
    // cell covers the whole cell box, so that lines join whatever the cell's rounded width.
    GlyphLayout::Quad placed;
    if (shown.fills) {
        PixelBox shaken = {cell.left + shake_x, cell.top + shake_y, cell.right + shake_x,
                           cell.bottom + shake_y};
        if (!layout.placeFilling(shown.quad, shaken, placed)) return;
    } else if (!layout.place(shown.quad, cell.left + shake_x, cell.top + shake_y, placed)) {
        return;
    }
    const PixelBox &quad = placed.position;
    appendQuad(quad.left, quad.top, quad.right, quad.bottom, color, placed.texture.left, placed.texture.top,
               placed.texture.right, placed.texture.bottom);
    noteDrawn(quad);
    markOverlay(quad);
}

void WindowDisplay::markOverlay(const PixelBox &box) {
    if (!use_cell_shader || overlay_stamp.empty()) return;
    // A spare flush costs little, a missed one would put a cell under what it should cover.
    int first_column, last_column, first_row, last_row;
    if (!gridRange(box, first_column, last_column, first_row, last_row)) return;
    for (int row = first_row; row <= last_row; row++) {
        unsigned *stamps = &overlay_stamp[static_cast<size_t>(row) * grid.horizontal_chars];
        for (int column = first_column; column <= last_column; column++) stamps[column] = overlay_layer;
    }
}

bool WindowDisplay::gridRange(const PixelBox &box, int &first_column, int &last_column, int &first_row,
                              int &last_row) const {
    // Also false for a box with a NaN side.
    if (!(box.right > 0 && box.bottom > 0 && box.left < grid.horizontal_pixels &&
          box.top < grid.vertical_pixels && box.left < box.right && box.top < box.bottom)) {
        return false;
    }
    // A cell more on every side than the box strictly touches, for the rounding of cell edges.
    // Clamped as floats before any int conversion.
    float max_column = static_cast<float>(grid.horizontal_chars - 1);
    float max_row = static_cast<float>(grid.vertical_chars - 1);
    float cell_width = grid.cellWidth();
    float cell_height = grid.cellHeight();
    first_column = static_cast<int>(std::max(0.f, std::floor(box.left / cell_width) - 1));
    last_column = static_cast<int>(std::min(max_column, std::floor(box.right / cell_width) + 1));
    first_row = static_cast<int>(std::max(0.f, std::floor(box.top / cell_height) - 1));
    last_row = static_cast<int>(std::min(max_row, std::floor(box.bottom / cell_height) + 1));
    return first_column <= last_column && first_row <= last_row;
}

bool WindowDisplay::overlayCovers(int column, int row) const {
    return overlay_stamp[static_cast<size_t>(row) * grid.horizontal_chars + column] == overlay_layer;
}

int WindowDisplay::drawPolygon(const Vector *corners, size_t count, Rgb rgb, unsigned char alpha) {
    if (!p_window || !corners || count < 3) return -1;
    sf::Color color = toSfml(rgb, alpha);
    PixelBox bounds = {corners[0].getX(), corners[0].getY(), corners[0].getX(), corners[0].getY()};
    for (size_t i = 1; i < count; i++) {
        bounds = {std::min(bounds.left, corners[i].getX()), std::min(bounds.top, corners[i].getY()),
                  std::max(bounds.right, corners[i].getX()), std::max(bounds.bottom, corners[i].getY())};
    }
    auto point = [](const Vector &v) { return sf::Vector2f(v.getX(), v.getY()); };
    if (!batch_cells) {
        sf::ConvexShape polygon(count);
        for (size_t i = 0; i < count; i++) polygon.setPoint(i, point(corners[i]));
        polygon.setFillColor(color);
        flushCells();
        p_window->draw(polygon);
        return 0;
    }
    // A convex polygon as a fan of triangles from its first corner, sampling the white texel so that
    // the colour comes through unchanged.
    const sf::Vector2f white(WHITE_TEXEL, WHITE_TEXEL);
    for (size_t i = 1; i + 1 < count; i++) {
        cell_vertices.emplace_back(point(corners[0]), color, white);
        cell_vertices.emplace_back(point(corners[i]), color, white);
        cell_vertices.emplace_back(point(corners[i + 1]), color, white);
    }
    // A pixel of margin on every side: the rasteriser may round the corners outwards.
    PixelBox margin = {bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1};
    noteDrawn(margin);
    markOverlay(margin);
    return 0;
}

void WindowDisplay::startFrame() {
    cleared_color = window_background_color;
    // Stamps of earlier frames mark their boxes stale; only a wrap-around needs them wiped.
    if (++frame_stamp == 0) {
        std::fill(drawn_stamp.begin(), drawn_stamp.end(), 0);
        std::fill(grid_drawn_stamp.begin(), grid_drawn_stamp.end(), 0);
        frame_stamp = 1;
    }
}

bool WindowDisplay::bucketRange(const PixelBox &box, int &first_column, int &last_column, int &first_row,
                                int &last_row) const {
    // Also false for a box with a NaN side: nothing of it reaches the window.
    if (!(box.right > 0 && box.bottom > 0 && box.left < grid.horizontal_pixels &&
          box.top < grid.vertical_pixels && box.left < box.right && box.top < box.bottom)) {
        return false;
    }
    // Clamped as floats first, so that a huge coordinate never reaches an int conversion.
    float max_column = static_cast<float>(bucket_columns - 1);
    float max_row = static_cast<float>(bucket_rows - 1);
    first_column = static_cast<int>(std::min(max_column, std::floor(std::max(0.f, box.left) / bucket_width)));
    last_column = static_cast<int>(std::min(max_column, std::floor(box.right / bucket_width)));
    first_row = static_cast<int>(std::min(max_row, std::floor(std::max(0.f, box.top) / bucket_height)));
    last_row = static_cast<int>(std::min(max_row, std::floor(box.bottom / bucket_height)));
    return true;
}

void WindowDisplay::noteDrawn(const PixelBox &box) {
    int first_column, last_column, first_row, last_row;
    if (!bucketRange(box, first_column, last_column, first_row, last_row)) return;
    for (int row = first_row; row <= last_row; row++) {
        for (int column = first_column; column <= last_column; column++) {
            size_t i = static_cast<size_t>(row) * bucket_columns + column;
            PixelBox &bucket = drawn[i];
            if (drawn_stamp[i] != frame_stamp) {
                bucket = box;
                drawn_stamp[i] = frame_stamp;
                continue;
            }
            bucket.left = std::min(bucket.left, box.left);
            bucket.top = std::min(bucket.top, box.top);
            bucket.right = std::max(bucket.right, box.right);
            bucket.bottom = std::max(bucket.bottom, box.bottom);
        }
    }
}

bool WindowDisplay::drawnUnder(const PixelBox &cell, PixelBox &paint) const {
    int first_column, last_column, first_row, last_row;
    if (!bucketRange(cell, first_column, last_column, first_row, last_row)) return false;
    bool found = false;
    PixelBox under = {0, 0, 0, 0};
    for (int row = first_row; row <= last_row; row++) {
        for (int column = first_column; column <= last_column; column++) {
            size_t i = static_cast<size_t>(row) * bucket_columns + column;
            const PixelBox &bucket = drawn[i];
            if (drawn_stamp[i] != frame_stamp || bucket.left >= cell.right || cell.left >= bucket.right ||
                bucket.top >= cell.bottom || cell.top >= bucket.bottom) {
                continue;
            }
            under = found
                        ? PixelBox{std::min(under.left, bucket.left), std::min(under.top, bucket.top),
                                   std::max(under.right, bucket.right), std::max(under.bottom, bucket.bottom)}
                        : bucket;
            found = true;
        }
    }
    if (!grid_drawn_stamp.empty() && gridRange(cell, first_column, last_column, first_row, last_row)) {
        for (int row = first_row; row <= last_row; row++) {
            for (int column = first_column; column <= last_column; column++) {
                size_t i = static_cast<size_t>(row) * grid.horizontal_chars + column;
                if (grid_drawn_stamp[i] != frame_stamp) continue;
                PixelBox box = layout.cellBox(static_cast<float>(column), static_cast<float>(row));
                if (box.left >= cell.right || cell.left >= box.right || box.top >= cell.bottom ||
                    cell.top >= box.bottom) {
                    continue;
                }
                under = found ? PixelBox{std::min(under.left, box.left), std::min(under.top, box.top),
                                         std::max(under.right, box.right), std::max(under.bottom, box.bottom)}
                              : box;
                found = true;
            }
        }
    }
    if (!found) return false;
    // Painting more of the cell than needed is harmless; every side of paint is a side of the cell or
    // of something drawn, so the pixels it covers are exactly those they cover.
    paint = {std::max(cell.left, under.left), std::max(cell.top, under.top),
             std::min(cell.right, under.right), std::min(cell.bottom, under.bottom)};
    return paint.left < paint.right && paint.top < paint.bottom;
}

const WindowDisplay::CellGlyph &WindowDisplay::glyphOf(sf::Uint32 code) {
    CellGlyph &cell = code < 256 ? glyphs[code] : high_glyphs[code];
    if (cell.known) return cell;
    cell.known = true;
    // sf::Text makes no quad for these.
    if (code == ' ' || code == '\n' || code == '\t' || code == '\r') return cell;

    if (use_tileset) {
        cell.quad = tileset.quadOf(code);
        cell.fills = true;
    } else {
        cell.quad = GlyphLayout::quadOf(font.getGlyph(code, p_text->getCharacterSize(), true));
        cell.fills = layout.fillsCell(code);
    }
    cell.blank = false;
    return cell;
}

const sf::Texture &WindowDisplay::glyphTexture() const {
    return use_tileset ? tileset.getTexture() : font.getTexture(p_text->getCharacterSize());
}

void WindowDisplay::appendQuad(float left, float top, float right, float bottom, sf::Color color, float u1,
                               float v1, float u2, float v2) {
    cell_vertices.emplace_back(sf::Vector2f(left, top), color, sf::Vector2f(u1, v1));
    cell_vertices.emplace_back(sf::Vector2f(right, top), color, sf::Vector2f(u2, v1));
    cell_vertices.emplace_back(sf::Vector2f(left, bottom), color, sf::Vector2f(u1, v2));
    cell_vertices.emplace_back(sf::Vector2f(left, bottom), color, sf::Vector2f(u1, v2));
    cell_vertices.emplace_back(sf::Vector2f(right, top), color, sf::Vector2f(u2, v1));
    cell_vertices.emplace_back(sf::Vector2f(right, bottom), color, sf::Vector2f(u2, v2));
}

void WindowDisplay::drawCellAlone(const PixelBox &cell, sf::Uint32 code, sf::Color color,
                                  sf::Color background) {
    p_rectangle->setSize(sf::Vector2f(cell.right - cell.left, cell.bottom - cell.top));
    p_rectangle->setPosition(cell.left, cell.top);
    p_rectangle->setFillColor(background);
    p_window->draw(*p_rectangle);
    p_text->setString(sf::String(code));
    // sf::Text puts the baseline one character size below its position, stretched upright as the
    // layout stretches glyphs.
    float across = layout.getGlyphScale();
    float scale = layout.getVerticalScale() * across;
    p_text->setScale(across, scale);
    p_text->setPosition(
        cell.left + layout.getPenX() + shake_x,
        cell.top + layout.getPenY() - static_cast<float>(p_text->getCharacterSize()) * scale + shake_y);
    p_text->setFillColor(color);
    p_window->draw(*p_text);
}

void WindowDisplay::flushCells() const {
    if (!p_window || !p_text) return;
    // The cells of the layer lie under the vertices: a cell drawn after vertices that touch it
    // started a new layer.
    if (use_cell_shader && !p_cell_shader->isEmpty()) p_cell_shader->draw(*p_window);
    overlay_layer++;
    if (cell_vertices.empty()) return;
    sf::RenderStates states;
    // Taken now, after every glyph of the batch was fetched: fetching can grow the page.
    states.texture = &glyphTexture();
    p_window->draw(cell_vertices.data(), cell_vertices.size(), sf::Triangles, states);
    cell_vertices.clear();
}

void WindowDisplay::present(const Console &frame) {
    (void)frame;
    if (!p_window) return;
    flushCells();
    p_window->display();
    p_window->clear(window_background_color);
    startFrame();
}

bool WindowDisplay::hasPixels() const { return p_window != nullptr; }

NativeWindow *WindowDisplay::getNativeWindow() { return p_window ? this : nullptr; }

void *WindowDisplay::getHandle(const std::string &type) {
    if (type != "sf::RenderWindow" || !p_window) return nullptr;
    // The characters drawn so far go in first, so that what the caller draws lands on top of them.
    flushCells();
    return p_window.get();
}

void WindowDisplay::markDrawn(float left, float top, float width, float height) {
    if (!p_window || !batch_cells) return;
    // A pixel of margin on every side: the rasteriser may round the drawable's corners outwards.
    noteDrawn({left - 1, top - 1, left + width + 1, top + height + 1});
}

unsigned WindowDisplay::getCharacterSize() const { return p_text ? p_text->getCharacterSize() : 0; }

bool WindowDisplay::usesTileset() const { return use_tileset && p_window != nullptr; }

}  // namespace zk
