#include "DisplayManager.h"

#include "CellShader.h"
#include "Config.h"
#include "DisplayWidth.h"
#include "FontLookup.h"
#include "GameManager.h"
#include "Frame.h"
#include "LogManager.h"
#include "TerminalDisplay.h"
#include "TerminalSession.h"
#include "Utf8.h"
#include "WorldManager.h"
#include "XDisplay.h"

#include <algorithm>  // std::min, std::max, std::fill
#include <cctype>     // std::tolower
#include <cmath>      // std::ceil, std::floor, std::isfinite, std::round
#include <climits>    // INT_MAX
#include <cstdio>     // std::fopen, std::fwrite
#include <cstdlib>    // std::getenv
#include <locale>
#include <sstream>   // std::ostringstream, std::istringstream
#include <unistd.h>  // STDIN_FILENO, STDOUT_FILENO
#include <utility>   // std::swap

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

}  // namespace

float charWidth() {
    DisplayManager &display = DisplayManager::getInstance();
    return static_cast<float>(display.getHorizontalPixels()) / display.getHorizontal();
}

float charHeight() {
    DisplayManager &display = DisplayManager::getInstance();
    return static_cast<float>(display.getVerticalPixels()) / display.getVertical();
}

Vector spacesToPixels(Vector spaces) {
    Vector pixels(spaces.getX() * charWidth(), spaces.getY() * charHeight());
    LogManager::getInstance().writeLog(30, "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)",
                                       spaces.getX(), spaces.getY(), pixels.getX(), pixels.getY());
    return pixels;
}

Vector pixelsToSpaces(Vector pixels) {
    Vector spaces(pixels.getX() / charWidth(), pixels.getY() / charHeight());
    LogManager::getInstance().writeLog(30, "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
                                       pixels.getX(), pixels.getY(), spaces.getX(), spaces.getY());
    return spaces;
}

sf::Color colorToSFML(Color color) {
    switch (color) {
        case BLACK: return sf::Color::Black;
        case RED: return sf::Color::Red;
        case GREEN: return sf::Color::Green;
        case YELLOW: return sf::Color::Yellow;
        case BLUE: return sf::Color::Blue;
        case MAGENTA: return sf::Color::Magenta;
        case CYAN: return sf::Color::Cyan;
        case WHITE: return sf::Color::White;
        case CUSTOM:
            LogManager::getInstance().writeLog(5, "colorToSFML(): Color is CUSTOM.");
            return sf::Color::White;
        default:
            LogManager::getInstance().writeLog(5, "colorToSFML(): Color %d not supported.",
                                               static_cast<int>(color));
            return sf::Color::White;
    }
}

void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b) {
    if (color == CUSTOM) return;
    if (color < BLACK || color > WHITE) {
        LogManager::getInstance().writeLog(5, "colorToRGB(): Color %d not supported.",
                                           static_cast<int>(color));
        return;
    }
    sf::Color sfml = colorToSFML(color);
    r = sfml.r;
    g = sfml.g;
    b = sfml.b;
}

DisplayManager::DisplayManager()
    : p_window(nullptr),
      window_horizontal_pixels(0),
      window_vertical_pixels(0),
      window_horizontal_chars(0),
      window_vertical_chars(0),
      p_rectangle(nullptr),
      window_background_color(sf::Color::Black),
      p_text(nullptr),
      shake_duration(0),
      shake_scale_x(0),
      shake_scale_y(0),
      shake_x(0),
      shake_y(0),
      has_preset_background(false),
      preset_background(BLACK),
      batch_cells(false),
      char_codes(),
      use_tileset(false),
      cleared_color(sf::Color::Black),
      bucket_columns(0),
      bucket_rows(0),
      bucket_width(0),
      bucket_height(0),
      frame_stamp(0),
      p_cell_shader(nullptr),
      use_cell_shader(false),
      overlay_layer(1),
      clip_to_view(false),
      p_session(nullptr),
      p_terminal(nullptr),
      screen_file_failed(false) {
    setType("DisplayManager");
}

DisplayManager &DisplayManager::getInstance() {
    static DisplayManager display_manager;
    return display_manager;
}

DisplayManager::~DisplayManager() {
    // The window, rectangle and text belong to shutDown; the font goes with the manager.
}

int DisplayManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("DisplayManager::startUp(): Already started.");
        return 0;
    }
    start_problem = "the display could not start";
    // A failed earlier start-up may have left a window or the terminal's modes behind.
    releaseWindow();
    releaseTerminal();

    Config &config = Config::getInstance();
    window_horizontal_pixels = config.getWindowHorizontalPixels();
    window_vertical_pixels = config.getWindowVerticalPixels();
    window_horizontal_chars = config.getWindowHorizontalChars();
    window_vertical_chars = config.getWindowVerticalChars();
    shake_duration = shake_scale_x = shake_scale_y = shake_x = shake_y = 0;
    if (window_horizontal_chars > MAX_GRID_CHARS || window_vertical_chars > MAX_GRID_CHARS) {
        // Every grid, stamp and vertex table is allocated from these counts, even headless.
        log.writeLog("DisplayManager::startUp(): Error! grid of %d x %d characters larger than %d x %d.",
                     window_horizontal_chars, window_vertical_chars, MAX_GRID_CHARS, MAX_GRID_CHARS);
        start_problem = "the character grid in the configuration is larger than " +
                        std::to_string(MAX_GRID_CHARS) + " x " + std::to_string(MAX_GRID_CHARS);
        return -1;
    }
    screen_drawing.resize(window_horizontal_chars, window_vertical_chars);
    screen_shown.resize(window_horizontal_chars, window_vertical_chars);

    if (config.getHeadless()) {
        log.writeLog(1, "DisplayManager::startUp(): not doing graphics since in headless mode.");
        Manager::startUp();
        log.writeLog(5, "DisplayManager::startUp(): successfully started.");
        return 0;
    }

    if (window_horizontal_pixels <= 0 || window_vertical_pixels <= 0 || window_horizontal_chars <= 0 ||
        window_vertical_chars <= 0) {
        // A zero-sized grid would make every cell size a division by zero.
        log.writeLog(
            "DisplayManager::startUp(): Error! window of %d x %d pixels and %d x %d characters not usable.",
            window_horizontal_pixels, window_vertical_pixels, window_horizontal_chars, window_vertical_chars);
        start_problem = "the window size in the configuration is not usable";
        return -1;
    }
    if (config.usesTerminal()) return startTerminal();
    if (window_horizontal_pixels > MAX_WINDOW_PIXELS || window_vertical_pixels > MAX_WINDOW_PIXELS) {
        // X11 keeps sizes in 16 bits and graphics drivers cap textures lower still: beyond this a
        // window either never appears (SFML retries forever) or ends the process inside Xlib.
        log.writeLog("DisplayManager::startUp(): Error! window of %d x %d pixels larger than %d x %d.",
                     window_horizontal_pixels, window_vertical_pixels, MAX_WINDOW_PIXELS, MAX_WINDOW_PIXELS);
        start_problem = "the window size in the configuration is not usable";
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
        start_problem = NO_WINDOW;
        return -1;
    }
    // A DISPLAY naming a display that cannot be reached aborts the program inside SFML too.
    if (x_display.open() != 0) {
        log.writeLog("DisplayManager::startUp(): Error! cannot open X display '%s'.", display_name);
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        start_problem = NO_WINDOW;
        return -1;
    }
#endif
    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    log.writeLog(5, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
                 static_cast<int>(desktop.width), static_cast<int>(desktop.height));

    // SFML speaks on standard error, and where the system cannot sync (a virtual X server) it says so
    // already when it makes the window, which asks for no sync. The loop paces the frames either
    // way: that line is dropped, and whatever else SFML says goes to the log, not the player's
    // terminal.
    std::ostringstream sfml_says;
    std::streambuf *p_error_buffer = sf::err().rdbuf(sfml_says.rdbuf());
    p_window = new sf::RenderWindow(sf::VideoMode(window_horizontal_pixels, window_vertical_pixels, 32),
                                    sf::String(config.getWindowTitle(), std::locale()),
                                    static_cast<sf::Uint32>(config.getWindowStyle()), sf::ContextSettings());
    if (p_window->isOpen()) p_window->setVerticalSyncEnabled(true);
    sf::err().rdbuf(p_error_buffer);
    std::istringstream said(sfml_says.str());
    for (std::string line; std::getline(said, line);) {
        if (!line.empty() && line != "Setting vertical sync not supported")
            log.writeLog(1, "DisplayManager::startUp(): SFML says: %s", line.c_str());
    }
    if (!p_window->isOpen()) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        start_problem = NO_WINDOW;
        return -1;
    }
    p_window->setMouseCursorVisible(config.getShowMouse());

    if (loadFont(config.getFontFile()) != 0) {
        start_problem = "the font '" + config.getFontFile() +
                        "' could not be loaded (it is looked for first in the folder the game is started in)";
        return -1;
    }
    p_rectangle = new sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    p_text = new sf::Text();
    if (use_tileset) {
        // Tiles are stretched over their cells: font_scale has nothing to scale.
        p_text->setCharacterSize(
            layout.fitTiles(charWidth(), charHeight(), tileset.getTileWidth(), tileset.getTileHeight()));
    } else {
        p_text->setFont(font);
        p_text->setStyle(sf::Text::Bold);
        float size = std::min(charWidth(), charHeight()) * config.getFontScale();
        // A zero, negative or absurd font scale must not become a glyph size FreeType refuses or
        // chokes on.
        if (!(size >= 1)) size = 1;
        if (size > 1000) size = 1000;
        // A glyph wider or taller than its cell would lose its edges to the neighbouring cells.
        p_text->setCharacterSize(layout.fit(font, charWidth(), charHeight(), static_cast<unsigned>(size)));
    }

    prepareCellBatch();
    p_cell_shader = new CellShader();
    use_cell_shader =
        batch_cells && p_cell_shader->prepare(*p_window, font, layout, window_horizontal_chars,
                                              window_vertical_chars, window_horizontal_pixels,
                                              window_vertical_pixels, use_tileset ? &tileset : nullptr);
    if (batch_cells && !use_cell_shader) {
        log.writeLog(1, "DisplayManager::startUp(): Warning! no cell shader, drawing cells as vertices.");
    }
    overlay_stamp.assign(static_cast<size_t>(window_horizontal_chars) * window_vertical_chars, 0);
    overlay_layer = 1;
    grid_drawn_stamp.assign(overlay_stamp.size(), 0);

    Color background = has_preset_background ? preset_background : config.getWindowBackgroundColor();
    setBackgroundColor(background);
    has_preset_background = false;
    screen_drawing.clear(backgroundRgb());
    screen_shown.clear(backgroundRgb());
    // Nothing is drawn under the first frame's cells either.
    p_window->clear(window_background_color);
    startFrame();

    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
}

int DisplayManager::loadFont(const std::string &name) {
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
    // FreeType reads the font as glyphs are needed: from the file that was checked, kept open.
    auto p_stream = std::make_unique<FileStream>();
    if (p_stream->open(path, FONT_FILE_LIMIT) != 0) {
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

int DisplayManager::loadTileset(const std::string &path) {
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

void DisplayManager::prepareCellBatch() {
    // The codes sf::Text would show for each char; glyphs are fetched again for the new font.
    for (int c = 0; c < 256; c++) {
        sf::String one(static_cast<char>(c), std::locale());
        char_codes[c] = one.isEmpty() ? 0 : one[0];
        glyphs[c] = CellGlyph();
    }
    high_glyphs.clear();
    cell_vertices.clear();

    // Buckets of about 16 pixels, at most 256 to a side whatever the window's size.
    bucket_columns = std::max(1, std::min(256, (window_horizontal_pixels + 15) / 16));
    bucket_rows = std::max(1, std::min(256, (window_vertical_pixels + 15) / 16));
    bucket_width = static_cast<float>(window_horizontal_pixels) / bucket_columns;
    bucket_height = static_cast<float>(window_vertical_pixels) / bucket_rows;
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

void DisplayManager::releaseWindow() {
    // The tileset's texture goes while the window's graphics context is still there.
    tileset = Tileset();
    use_tileset = false;
    if (p_window) {
        p_window->close();
        delete p_window;
        p_window = nullptr;
    }
    delete p_text;
    p_text = nullptr;
    delete p_rectangle;
    p_rectangle = nullptr;
    cell_vertices.clear();
    delete p_cell_shader;
    p_cell_shader = nullptr;
    use_cell_shader = false;
}

namespace {

// Writes the screen text to the file named by "ZELKOR_SCREEN", when it is set. Returns 0, or -1
// when it is set and the text could not be written.
int writeScreenFile(const std::string &text) {
    const char *path = std::getenv("ZELKOR_SCREEN");
    if (!path || !*path) return 0;
    std::FILE *p_file = std::fopen(path, "wb");
    bool written = p_file && std::fwrite(text.data(), 1, text.size(), p_file) == text.size();
    if (p_file && std::fclose(p_file) != 0) written = false;
    if (!written) {
        LogManager::getInstance().writeLog(
            "DisplayManager::shutDown(): Error! cannot write the screen text to '%s'.", path);
        return -1;
    }
    return 0;
}

}  // namespace
int DisplayManager::startTerminal() {
    LogManager &log = LogManager::getInstance();
    p_session = new TerminalSession();
    // Reports written to the standard error stream (a crash's, an audio library's) are kept in the log.
    log.flush();
    if (p_session->enter(STDIN_FILENO, STDOUT_FILENO, log.getFileDescriptor(), log.getFileName()) != 0) {
        log.writeLog(
            "DisplayManager::startUp(): Error! display_backend terminal needs a terminal on standard "
            "output.");
        start_problem = "display_backend terminal needs a terminal on standard output";
        releaseTerminal();
        return -1;
    }
    // Until the terminal tells its size, it is taken to fit the grid.
    int cols = window_horizontal_chars;
    int rows = window_vertical_chars;
    p_session->getSize(cols, rows);
    p_terminal =
        new TerminalDisplay(p_session->getOutput(), TerminalDisplay::colorModeFromEnvironment(), cols, rows);

    Color background =
        has_preset_background ? preset_background : Config::getInstance().getWindowBackgroundColor();
    setBackgroundColor(background);
    has_preset_background = false;
    screen_drawing.clear(backgroundRgb());
    screen_shown.clear(backgroundRgb());

    Manager::startUp();
    log.writeLog(1, "DisplayManager::startUp(): drawing in a terminal of %d x %d cells.", cols, rows);
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
}

void DisplayManager::releaseTerminal() {
    delete p_terminal;
    p_terminal = nullptr;
    if (p_session) p_session->leave();
    delete p_session;
    p_session = nullptr;
}

void DisplayManager::presentInTerminal() {
    int cols = 0, rows = 0;
    if (p_session->takeResize() && p_session->getSize(cols, rows)) p_terminal->setTerminalSize(cols, rows);
    if (p_session->takeRedraw()) p_terminal->invalidate();
    p_terminal->present(screen_shown);
}

void DisplayManager::shutDown() {
    screen_file_failed = isStarted() && writeScreenFile(getScreenText()) != 0;
    releaseWindow();
    releaseTerminal();
    Manager::shutDown();
    LogManager::getInstance().writeLog(1, "DisplayManager::shutDown(): successfully stopped.");
}

const std::string &DisplayManager::getStartProblem() const { return start_problem; }

bool DisplayManager::screenFileFailed() const { return screen_file_failed; }

bool DisplayManager::drawingReady() const {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return false;
    }
    return !Config::getInstance().getHeadless() && p_window != nullptr;
}

int DisplayManager::drawCh(Vector world_pos, char ch, Color color) {
    // colorToRGB leaves CUSTOM and invalid colours alone: they draw in white.
    unsigned char r = 255, g = 255, b = 255;
    colorToRGB(color, r, g, b);
    return drawCh(world_pos, ch, r, g, b);
}

int DisplayManager::drawCh(Vector world_pos, char ch, unsigned char r, unsigned char g, unsigned char b) {
    // A char still means the byte it always meant: its code as the default locale reads it.
    return drawGlyph(world_pos, static_cast<unsigned char>(ch), glyphCodeOf(ch), Rgb{r, g, b}, nullptr);
}

int DisplayManager::drawCh(Vector world_pos, char32_t ch, Color color) {
    unsigned char r = 255, g = 255, b = 255;
    colorToRGB(color, r, g, b);
    return drawGlyph(world_pos, ch, ch, Rgb{r, g, b}, nullptr);
}

int DisplayManager::drawCh(Vector world_pos, char32_t ch, unsigned char r, unsigned char g, unsigned char b) {
    return drawGlyph(world_pos, ch, ch, Rgb{r, g, b}, nullptr);
}

namespace {

// The RGB of an engine colour; CUSTOM and invalid colours give fallback.
Rgb rgbOfColor(Color color, Rgb fallback) {
    colorToRGB(color, fallback.r, fallback.g, fallback.b);
    return fallback;
}

}  // namespace

int DisplayManager::drawCh(Vector world_pos, char ch, Color color, Color background) {
    // An unknown background colour leaves the cell in the window's colour, as a plain drawCh does.
    Rgb bg = rgbOfColor(background, backgroundRgb());
    return drawGlyph(world_pos, static_cast<unsigned char>(ch), glyphCodeOf(ch),
                     rgbOfColor(color, Rgb{255, 255, 255}), &bg);
}

int DisplayManager::drawCh(Vector world_pos, char32_t ch, Color color, Color background) {
    Rgb bg = rgbOfColor(background, backgroundRgb());
    return drawGlyph(world_pos, ch, ch, rgbOfColor(color, Rgb{255, 255, 255}), &bg);
}

int DisplayManager::drawCh(Vector world_pos, char ch, Rgb color, Rgb background) {
    return drawGlyph(world_pos, static_cast<unsigned char>(ch), glyphCodeOf(ch), color, &background);
}

int DisplayManager::drawCh(Vector world_pos, char32_t ch, Rgb color, Rgb background) {
    return drawGlyph(world_pos, ch, ch, color, &background);
}

sf::Uint32 DisplayManager::glyphCodeOf(char ch) const { return char_codes[static_cast<unsigned char>(ch)]; }

int DisplayManager::drawGlyph(Vector world_pos, char32_t ch, sf::Uint32 glyph_code, Rgb fg, const Rgb *p_bg) {
    if (clip_to_view && outsideView(world_pos)) return 0;
    Rgb bg = p_bg ? *p_bg : backgroundRgb();
    Vector view_pos = worldToView(world_pos);
    // A whole cell of the window's grid is also a cell of the screen grid.
    int column, row;
    bool on_grid = gridCellOf(view_pos, column, row);
    if (isStarted())
        recordCell(on_grid ? &screen_drawing.at(column, row) : drawingCellAtView(view_pos), ch, fg, bg);
    if (p_terminal) return 0;
    if (!drawingReady()) return -1;
    sf::Color color(fg.r, fg.g, fg.b, 255);
    sf::Color back = p_bg ? sf::Color(bg.r, bg.g, bg.b, 255) : window_background_color;

    if (use_cell_shader && shake_x == 0 && shake_y == 0 && on_grid) {
        if (overlayCovers(column, row)) flushCells();
        p_cell_shader->set(column, row, glyph_code, color, back);
        grid_drawn_stamp[static_cast<size_t>(row) * window_horizontal_chars + column] = frame_stamp;
        return 0;
    }

    PixelBox cell = layout.cellBox(view_pos.getX(), view_pos.getY());
    if (!batch_cells) {
        drawCellAlone(cell, glyph_code, color, back);
        return 0;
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

    const CellGlyph &glyph = glyphOf(glyph_code);
    if (glyph.blank) return 0;
    // The glyph shakes with its cell, and never reaches past the room every cell has, so a glyph
    // too big for a tiny cell is cut rather than spilled over its neighbours. One that fills its
    // cell covers the whole cell box, so that lines join whatever the cell's rounded width.
    GlyphLayout::Quad placed;
    if (glyph.fills) {
        PixelBox shaken = {cell.left + shake_x, cell.top + shake_y, cell.right + shake_x,
                           cell.bottom + shake_y};
        if (!layout.placeFilling(glyph.quad, shaken, placed)) return 0;
    } else if (!layout.place(glyph.quad, cell.left + shake_x, cell.top + shake_y, placed)) {
        return 0;
    }
    const PixelBox &quad = placed.position;
    appendQuad(quad.left, quad.top, quad.right, quad.bottom, color, placed.texture.left, placed.texture.top,
               placed.texture.right, placed.texture.bottom);
    noteDrawn(quad);
    markOverlay(quad);
    return 0;
}

bool DisplayManager::gridCellOf(Vector view_pos, int &column, int &row) const {
    float x = view_pos.getX();
    float y = view_pos.getY();
    // Also false for NaN.
    if (!(x >= 0 && y >= 0 && x < window_horizontal_chars && y < window_vertical_chars)) return false;
    // In range, so the conversions are safe; they drop any fraction, which the comparison finds.
    column = static_cast<int>(x);
    row = static_cast<int>(y);
    return static_cast<float>(column) == x && static_cast<float>(row) == y;
}

void DisplayManager::markOverlay(const PixelBox &box) {
    if (!use_cell_shader || overlay_stamp.empty()) return;
    // A spare flush costs little, a missed one would put a cell under what it should cover.
    int first_column, last_column, first_row, last_row;
    if (!gridRange(box, first_column, last_column, first_row, last_row)) return;
    for (int row = first_row; row <= last_row; row++) {
        unsigned *stamps = &overlay_stamp[static_cast<size_t>(row) * window_horizontal_chars];
        for (int column = first_column; column <= last_column; column++) stamps[column] = overlay_layer;
    }
}

bool DisplayManager::gridRange(const PixelBox &box, int &first_column, int &last_column, int &first_row,
                               int &last_row) const {
    // Also false for a box with a NaN side.
    if (!(box.right > 0 && box.bottom > 0 && box.left < window_horizontal_pixels &&
          box.top < window_vertical_pixels && box.left < box.right && box.top < box.bottom)) {
        return false;
    }
    // A cell more on every side than the box strictly touches, for the rounding of cell edges.
    // Clamped as floats before any int conversion.
    float max_column = static_cast<float>(window_horizontal_chars - 1);
    float max_row = static_cast<float>(window_vertical_chars - 1);
    float cell_width = charWidth();
    float cell_height = charHeight();
    first_column = static_cast<int>(std::max(0.f, std::floor(box.left / cell_width) - 1));
    last_column = static_cast<int>(std::min(max_column, std::floor(box.right / cell_width) + 1));
    first_row = static_cast<int>(std::max(0.f, std::floor(box.top / cell_height) - 1));
    last_row = static_cast<int>(std::min(max_row, std::floor(box.bottom / cell_height) + 1));
    return first_column <= last_column && first_row <= last_row;
}

bool DisplayManager::overlayCovers(int column, int row) const {
    return overlay_stamp[static_cast<size_t>(row) * window_horizontal_chars + column] == overlay_layer;
}

int DisplayManager::drawPolygon(const sf::Vector2f *corners, size_t count, sf::Color color) {
    if (!p_window || !corners || count < 3) return -1;
    PixelBox bounds = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (size_t i = 1; i < count; i++) {
        bounds = {std::min(bounds.left, corners[i].x), std::min(bounds.top, corners[i].y),
                  std::max(bounds.right, corners[i].x), std::max(bounds.bottom, corners[i].y)};
    }
    if (!batch_cells) {
        sf::ConvexShape polygon(count);
        for (size_t i = 0; i < count; i++) polygon.setPoint(i, corners[i]);
        polygon.setFillColor(color);
        flushCells();
        p_window->draw(polygon);
        return 0;
    }
    // A convex polygon as a fan of triangles from its first corner, sampling the white texel so that
    // the colour comes through unchanged.
    const sf::Vector2f white(WHITE_TEXEL, WHITE_TEXEL);
    for (size_t i = 1; i + 1 < count; i++) {
        cell_vertices.emplace_back(corners[0], color, white);
        cell_vertices.emplace_back(corners[i], color, white);
        cell_vertices.emplace_back(corners[i + 1], color, white);
    }
    // A pixel of margin on every side: the rasteriser may round the corners outwards.
    PixelBox margin = {bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1};
    noteDrawn(margin);
    markOverlay(margin);
    return 0;
}

void DisplayManager::startFrame() {
    cleared_color = window_background_color;
    // Stamps of earlier frames mark their boxes stale; only a wrap-around needs them wiped.
    if (++frame_stamp == 0) {
        std::fill(drawn_stamp.begin(), drawn_stamp.end(), 0);
        std::fill(grid_drawn_stamp.begin(), grid_drawn_stamp.end(), 0);
        frame_stamp = 1;
    }
}

bool DisplayManager::bucketRange(const PixelBox &box, int &first_column, int &last_column, int &first_row,
                                 int &last_row) const {
    // Also false for a box with a NaN side: nothing of it reaches the window.
    if (!(box.right > 0 && box.bottom > 0 && box.left < window_horizontal_pixels &&
          box.top < window_vertical_pixels && box.left < box.right && box.top < box.bottom)) {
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

void DisplayManager::noteDrawn(const PixelBox &box) {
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

bool DisplayManager::drawnUnder(const PixelBox &cell, PixelBox &paint) const {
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
                size_t i = static_cast<size_t>(row) * window_horizontal_chars + column;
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

const DisplayManager::CellGlyph &DisplayManager::glyphOf(sf::Uint32 code) {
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

const sf::Texture &DisplayManager::glyphTexture() const {
    return use_tileset ? tileset.getTexture() : font.getTexture(p_text->getCharacterSize());
}

void DisplayManager::appendQuad(float left, float top, float right, float bottom, sf::Color color, float u1,
                                float v1, float u2, float v2) {
    cell_vertices.emplace_back(sf::Vector2f(left, top), color, sf::Vector2f(u1, v1));
    cell_vertices.emplace_back(sf::Vector2f(right, top), color, sf::Vector2f(u2, v1));
    cell_vertices.emplace_back(sf::Vector2f(left, bottom), color, sf::Vector2f(u1, v2));
    cell_vertices.emplace_back(sf::Vector2f(left, bottom), color, sf::Vector2f(u1, v2));
    cell_vertices.emplace_back(sf::Vector2f(right, top), color, sf::Vector2f(u2, v1));
    cell_vertices.emplace_back(sf::Vector2f(right, bottom), color, sf::Vector2f(u2, v2));
}

void DisplayManager::drawCellAlone(const PixelBox &cell, sf::Uint32 code, sf::Color color,
                                   sf::Color background) {
    p_rectangle->setSize(sf::Vector2f(cell.right - cell.left, cell.bottom - cell.top));
    p_rectangle->setPosition(cell.left, cell.top);
    p_rectangle->setFillColor(background);
    p_window->draw(*p_rectangle);
    p_text->setString(sf::String(code));
    // sf::Text puts the baseline one character size below its position, stretched upright as the
    // layout stretches glyphs.
    float scale = layout.getVerticalScale();
    p_text->setScale(1.f, scale);
    p_text->setPosition(
        cell.left + layout.getPenX() + shake_x,
        cell.top + layout.getPenY() - static_cast<float>(p_text->getCharacterSize()) * scale + shake_y);
    p_text->setFillColor(color);
    p_window->draw(*p_text);
}

void DisplayManager::flushCells() const {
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

int DisplayManager::drawString(Vector world_pos, std::string str, Justification just, Color color) {
    return drawText(world_pos, str, just, color, nullptr);
}

int DisplayManager::drawString(Vector world_pos, std::string str, Justification just, Color color,
                               Color background) {
    return drawText(world_pos, str, just, color, &background);
}

int DisplayManager::drawText(Vector world_pos, const std::string &str, Justification just, Color color,
                             const Color *p_background) {
    bool ready = drawingReady();
    // Headless, the characters still reach the screen grid.
    if (!isStarted()) return -1;
    std::u32string codes = decodeUtf8(str);
    // Each character starts after the columns of those before it: a wide one takes two cells, a
    // combining or format character none (it is left out, as a terminal cannot show it alone).
    std::vector<int> column_of(codes.size());
    long long columns = 0;
    for (size_t i = 0; i < codes.size(); i++) {
        column_of[i] = static_cast<int>(std::min(columns, static_cast<long long>(INT_MAX)));
        columns += displayWidth(codes[i]);
    }
    Vector start = world_pos;
    int length = static_cast<int>(std::min(columns, static_cast<long long>(INT_MAX)));
    if (just == CENTER_JUSTIFIED) {
        start.setX(world_pos.getX() - length / 2);
    } else if (just == RIGHT_JUSTIFIED) {
        start.setX(world_pos.getX() - length);
    }
    // Only the characters that can land in the window are drawn: a text of a million characters
    // would otherwise cost a million cells a frame. Two cells of margin cover rounding and shaking.
    double view_x = worldToView(start).getX();
    if (!std::isfinite(view_x)) return ready ? 0 : -1;
    double first = std::min(static_cast<double>(length), std::max(0.0, std::floor(-view_x) - 2));
    double last = std::min(static_cast<double>(length), std::ceil(getHorizontal() - view_x) + 2);
    for (size_t i = 0; i < codes.size(); i++) {
        if (column_of[i] < first || column_of[i] >= last || displayWidth(codes[i]) == 0) continue;
        Vector pos(start.getX() + column_of[i], start.getY());
        // ASCII goes through the char form, so that it draws exactly as it always did.
        if (codes[i] < 0x80) {
            char ch = static_cast<char>(codes[i]);
            p_background ? drawCh(pos, ch, color, *p_background) : drawCh(pos, ch, color);
        } else {
            p_background ? drawCh(pos, codes[i], color, *p_background) : drawCh(pos, codes[i], color);
        }
    }
    return ready || p_terminal ? 0 : -1;
}

int DisplayManager::drawFrame(Vector world_pos, const Frame &frame, Color color, int transparent) {
    return frame.draw(world_pos, color, transparent);
}

int DisplayManager::drawFrame(Vector world_pos, const Frame &frame, Color color, char32_t transparent) {
    return frame.draw(world_pos, color, transparent);
}

int DisplayManager::drawConsole(const Console &console, Vector world_pos) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    for (int y = 0; y < console.getHeight(); y++) {
        for (int x = 0; x < console.getWidth(); x++) {
            const Cell &cell = console.at(x, y);
            if (console.hasKeyColor() && cell.bg == console.getKeyColor()) continue;
            drawCh(world_pos + Vector(static_cast<float>(x), static_cast<float>(y)), cell.ch, cell.fg, cell.bg);
        }
    }
    return 0;
}

Cell *DisplayManager::drawingCellAt(Vector world_pos) { return drawingCellAtView(worldToView(world_pos)); }

Cell *DisplayManager::drawingCellAtView(Vector view_pos) {
    // Rounded as floats first, so that a huge or NaN position never reaches an int conversion.
    float x = std::round(view_pos.getX());
    float y = std::round(view_pos.getY());
    if (!(x >= 0 && y >= 0 && x < screen_drawing.getWidth() && y < screen_drawing.getHeight()))
        return nullptr;
    return &screen_drawing.at(static_cast<int>(x), static_cast<int>(y));
}

void DisplayManager::recordCell(Cell *p_cell, char32_t ch, Rgb fg, Rgb bg) {
    if (!p_cell) return;
    p_cell->ch = ch;
    p_cell->fg = fg;
    p_cell->bg = bg;
}

bool DisplayManager::isTerminal() const { return p_terminal != nullptr; }

int DisplayManager::drawCell(Vector world_pos, char32_t ch, Rgb fg, unsigned char opacity) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    Cell *p_cell = drawingCellAt(world_pos);
    if (!p_cell) return 0;
    auto blend = [opacity](unsigned char over, unsigned char under) {
        return static_cast<unsigned char>((over * opacity + under * (255 - opacity) + 127) / 255);
    };
    p_cell->ch = ch;
    p_cell->fg = Rgb{blend(fg.r, p_cell->bg.r), blend(fg.g, p_cell->bg.g), blend(fg.b, p_cell->bg.b)};
    return 0;
}

Rgb DisplayManager::backgroundRgb() const {
    return Rgb{window_background_color.r, window_background_color.g, window_background_color.b};
}

void DisplayManager::setClipToView(bool new_clip_to_view) { clip_to_view = new_clip_to_view; }

bool DisplayManager::outsideView(Vector world_pos) const {
    // Rounded as the cell grid rounds, so that a character is dropped exactly when its cell is.
    Vector view_pos = worldToView(world_pos);
    Vector origin = WorldManager::getInstance().getViewOrigin();
    // With the view at the screen's corner nothing is held back: what lies off screen is dropped
    // anyway, and a glyph half over the edge still shows its visible half.
    return (origin.getX() > 0 && std::round(view_pos.getX()) < origin.getX()) ||
           (origin.getY() > 0 && std::round(view_pos.getY()) < origin.getY());
}

const Console &DisplayManager::getScreen() const { return screen_shown; }

std::string DisplayManager::getScreenText() const { return screen_shown.text(); }

int DisplayManager::swapBuffers() {
    // Sets the next frame's shake offsets, counting the shake down.
    auto next_shake = [this]() {
        if (shake_duration > 0) {
            // Offsets run s + 1, s - 1, ..., 1 - s for an amplitude s; long long keeps s + 1 from
            // overflowing.
            long long span_x = static_cast<long long>(shake_scale_x) + 1;
            long long span_y = static_cast<long long>(shake_scale_y) + 1;
            Random &random = GameManager::getInstance().getRandom();
            long long r_x = random.getInt();
            long long r_y = random.getInt();
            shake_x = static_cast<int>(span_x - 2 * (r_x % span_x));
            shake_y = static_cast<int>(span_y - 2 * (r_y % span_y));
            shake_duration = std::max(0, shake_duration - 1);
        } else {
            shake_x = 0;
            shake_y = 0;
        }
    };
    if (isStarted()) {
        std::swap(screen_shown, screen_drawing);
        screen_drawing.clear(backgroundRgb());
    }
    if (p_terminal) {
        // A terminal cannot shake, but the shake still draws its numbers so that a replay of the run
        // in a window or headless sees the same random sequence.
        next_shake();
        presentInTerminal();
        return 0;
    }
    if (!drawingReady()) {
        // The shake draws from the random generator with or without a window, so that a headless
        // replay of a windowed run sees the same numbers.
        if (isStarted()) next_shake();
        return -1;
    }
    flushCells();
    p_window->display();
    p_window->clear(window_background_color);
    startFrame();
    next_shake();
    return 0;
}

bool DisplayManager::setBackgroundColor(Color new_color) {
    if (Config::getInstance().getHeadless()) return false;
    window_background_color = colorToSFML(new_color);
    if (p_rectangle) p_rectangle->setFillColor(window_background_color);
    if (!isStarted()) {
        has_preset_background = true;
        preset_background = new_color;
    }
    return true;
}

int DisplayManager::shake(int scale_x, int scale_y, int duration, bool add) {
    long long new_x = scale_x;
    long long new_y = scale_y;
    long long new_duration = duration;
    if (add) {
        new_x += shake_scale_x;
        new_y += shake_scale_y;
        new_duration += shake_duration;
    }
    // Negative amplitudes would make the offsets a modulo by zero or less.
    if (new_x < 0 || new_y < 0 || new_duration < 0 || new_x >= INT_MAX || new_y >= INT_MAX ||
        new_duration > INT_MAX) {
        LogManager::getInstance().writeLog(
            "DisplayManager::shake(): Error! amplitudes (%lld, %lld) and duration %lld out of range.", new_x,
            new_y, new_duration);
        return -1;
    }
    shake_scale_x = static_cast<int>(new_x);
    shake_scale_y = static_cast<int>(new_y);
    shake_duration = static_cast<int>(new_duration);
    return 0;
}

int DisplayManager::getHorizontal() const { return window_horizontal_chars; }

int DisplayManager::getVertical() const { return window_vertical_chars; }

int DisplayManager::getHorizontalPixels() const { return window_horizontal_pixels; }

int DisplayManager::getVerticalPixels() const { return window_vertical_pixels; }

unsigned DisplayManager::getCharacterSize() const { return p_text ? p_text->getCharacterSize() : 0; }

bool DisplayManager::hasWindow() const { return p_window != nullptr; }

bool DisplayManager::usesTileset() const { return use_tileset && p_window != nullptr; }

const TerminalDisplay *DisplayManager::getTerminalDisplay() const { return p_terminal; }

sf::RenderWindow *DisplayManager::getWindow() const {
    flushCells();
    return p_window;
}

void DisplayManager::markDrawn(sf::FloatRect pixels) {
    if (!p_window || !batch_cells) return;
    // A pixel of margin on every side: the rasteriser may round the drawable's corners outwards.
    noteDrawn(
        {pixels.left - 1, pixels.top - 1, pixels.left + pixels.width + 1, pixels.top + pixels.height + 1});
}

}  // namespace zk
