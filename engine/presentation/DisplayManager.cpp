#include "DisplayManager.h"

#include "Config.h"
#include "Backends.h"
#include "DisplayWidth.h"
#include "GameManager.h"
#include "Frame.h"
#include "InputSource.h"
#include "LogManager.h"
#include "NativeWindow.h"
#include "ReplacingFile.h"
#include "Utf8.h"

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::ceil, std::floor, std::isfinite, std::round
#include <climits>    // INT_MAX
#include <cstdlib>    // std::getenv
#include <utility>    // std::swap

namespace zk {

float charWidth() {
    DisplayManager &display = DisplayManager::getInstance();
    return static_cast<float>(display.getHorizontalPixels()) / display.getHorizontal();
}

float charHeight() {
    DisplayManager &display = DisplayManager::getInstance();
    return static_cast<float>(display.getVerticalPixels()) / display.getVertical();
}

Vector worldToView(Vector world_pos) {
    const DisplayManager &display = DisplayManager::getInstance();
    return world_pos - display.view_corner + display.view_origin;
}

Vector viewToWorld(Vector view_pos) {
    const DisplayManager &display = DisplayManager::getInstance();
    return view_pos - display.view_origin + display.view_corner;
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

Rgb colorToRgb(Color color) {
    switch (color) {
        case BLACK: return Rgb{0, 0, 0};
        case RED: return Rgb{255, 0, 0};
        case GREEN: return Rgb{0, 255, 0};
        case YELLOW: return Rgb{255, 255, 0};
        case BLUE: return Rgb{0, 0, 255};
        case MAGENTA: return Rgb{255, 0, 255};
        case CYAN: return Rgb{0, 255, 255};
        case WHITE: return Rgb{255, 255, 255};
        case CUSTOM:
            LogManager::getInstance().writeLog(5, "colorToSFML(): Color is CUSTOM.");
            return Rgb{255, 255, 255};
        default:
            LogManager::getInstance().writeLog(5, "colorToSFML(): Color %d not supported.",
                                               static_cast<int>(color));
            return Rgb{255, 255, 255};
    }
}

void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b) {
    if (color == CUSTOM) return;
    if (color < BLACK || color > WHITE) {
        LogManager::getInstance().writeLog(5, "colorToRGB(): Color %d not supported.",
                                           static_cast<int>(color));
        return;
    }
    Rgb rgb = colorToRgb(color);
    r = rgb.r;
    g = rgb.g;
    b = rgb.b;
}

DisplayManager::DisplayManager()
    : window_horizontal_pixels(0),
      window_vertical_pixels(0),
      window_horizontal_chars(0),
      window_vertical_chars(0),
      background{0, 0, 0},
      shake_duration(0),
      shake_scale_x(0),
      shake_scale_y(0),
      shake_x(0),
      shake_y(0),
      has_preset_background(false),
      preset_background(BLACK),
      clip_to_view(false),
      screen_file_failed(false) {
    setType("DisplayManager");
}

DisplayManager &DisplayManager::getInstance() {
    static DisplayManager display_manager;
    return display_manager;
}

DisplayManager::~DisplayManager() = default;

int DisplayManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("DisplayManager::startUp(): Already started.");
        return 0;
    }
    start_problem = "the display could not start";
    // A failed earlier start-up may have left a window or the terminal's modes behind.
    if (p_backend) p_backend->close();
    p_backend.reset();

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
    Color wanted = has_preset_background ? preset_background : config.getWindowBackgroundColor();
    has_preset_background = false;
    background = colorToRgb(wanted);

    std::unique_ptr<DisplayBackend> p_made = makeDisplayBackend(start_problem);
    if (!p_made) return -1;
    DisplayGeometry geometry;
    geometry.horizontal_chars = window_horizontal_chars;
    geometry.vertical_chars = window_vertical_chars;
    geometry.horizontal_pixels = window_horizontal_pixels;
    geometry.vertical_pixels = window_vertical_pixels;
    if (p_made->open(geometry, background, start_problem) != 0) {
        p_made->close();
        return -1;
    }
    p_backend = std::move(p_made);
    backend_name = chosenBackendName();
    screen_drawing.clear(background);
    screen_shown.clear(background);

    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
}

namespace {

// Writes the screen text to the file named by "ZELKOR_SCREEN", when it is set. Returns 0, or -1
// when it is set and the text could not be written.
int writeScreenFile(const std::string &text) {
    const char *path = std::getenv("ZELKOR_SCREEN");
    if (!path || !*path) return 0;
    std::string error;
    if (ReplacingFile::writeWhole(path, text, error) != 0) {
        LogManager::getInstance().writeLog(
            "DisplayManager::shutDown(): Error! cannot write the screen text to '%s'.", path);
        return -1;
    }
    return 0;
}

}  // namespace
void DisplayManager::shutDown() {
    screen_file_failed = isStarted() && writeScreenFile(getScreenText()) != 0;
    if (p_backend) p_backend->close();
    p_backend.reset();
    Manager::shutDown();
    LogManager::getInstance().writeLog(1, "DisplayManager::shutDown(): successfully stopped.");
}

const std::string &DisplayManager::getStartProblem() const { return start_problem; }

bool DisplayManager::screenFileFailed() const { return screen_file_failed; }

std::unique_ptr<InputSource> DisplayManager::makeInput() {
    return p_backend ? p_backend->makeInput() : nullptr;
}

namespace {

// The RGB of an engine colour; CUSTOM and invalid colours give fallback.
Rgb rgbOfColor(Color color, Rgb fallback) {
    colorToRGB(color, fallback.r, fallback.g, fallback.b);
    return fallback;
}

const Rgb WHITE_RGB = {255, 255, 255};

}  // namespace

int DisplayManager::drawCh(Vector world_pos, char ch, Color color) {
    // CUSTOM and invalid colours draw in white.
    return drawGlyph(world_pos, static_cast<unsigned char>(ch), true, rgbOfColor(color, WHITE_RGB), nullptr);
}

int DisplayManager::drawCh(Vector world_pos, char ch, unsigned char r, unsigned char g, unsigned char b) {
    // A char still means the byte it always meant: its code as the default locale reads it.
    return drawGlyph(world_pos, static_cast<unsigned char>(ch), true, Rgb{r, g, b}, nullptr);
}

int DisplayManager::drawCh(Vector world_pos, char32_t ch, Color color) {
    return drawGlyph(world_pos, ch, false, rgbOfColor(color, WHITE_RGB), nullptr);
}

int DisplayManager::drawCh(Vector world_pos, char32_t ch, unsigned char r, unsigned char g, unsigned char b) {
    return drawGlyph(world_pos, ch, false, Rgb{r, g, b}, nullptr);
}

int DisplayManager::drawCh(Vector world_pos, char ch, Color color, Color background_color) {
    // An unknown background colour leaves the cell in the window's colour, as a plain drawCh does.
    Rgb bg = rgbOfColor(background_color, backgroundRgb());
    return drawGlyph(world_pos, static_cast<unsigned char>(ch), true, rgbOfColor(color, WHITE_RGB), &bg);
}

int DisplayManager::drawCh(Vector world_pos, char32_t ch, Color color, Color background_color) {
    Rgb bg = rgbOfColor(background_color, backgroundRgb());
    return drawGlyph(world_pos, ch, false, rgbOfColor(color, WHITE_RGB), &bg);
}

int DisplayManager::drawCh(Vector world_pos, char ch, Rgb color, Rgb background_color) {
    return drawGlyph(world_pos, static_cast<unsigned char>(ch), true, color, &background_color);
}

int DisplayManager::drawCh(Vector world_pos, char32_t ch, Rgb color, Rgb background_color) {
    return drawGlyph(world_pos, ch, false, color, &background_color);
}

int DisplayManager::drawGlyph(Vector world_pos, char32_t ch, bool from_byte, Rgb fg, const Rgb *p_bg) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    if (clip_to_view && outsideView(world_pos)) return shown();
    GlyphDraw glyph;
    glyph.view_pos = worldToView(world_pos);
    glyph.ch = ch;
    glyph.from_byte = from_byte;
    glyph.fg = fg;
    glyph.bg = p_bg ? *p_bg : backgroundRgb();
    glyph.own_background = p_bg != nullptr;
    // A whole cell of the window's grid is also a cell of the screen grid.
    glyph.on_grid = gridCellOf(glyph.view_pos, glyph.column, glyph.row);
    Cell *p_cell =
        glyph.on_grid ? &screen_drawing.at(glyph.column, glyph.row) : drawingCellAtView(glyph.view_pos);
    if (p_cell) *p_cell = Cell{ch, fg, glyph.bg};
    p_backend->drawGlyph(glyph);
    return shown();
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

int DisplayManager::drawPolygon(const Vector *corners, size_t count, Rgb color, unsigned char alpha) {
    if (!isStarted() || !corners || count < 3) return -1;
    return p_backend->drawPolygon(corners, count, color, alpha);
}

int DisplayManager::drawShape(Vector world_pos, const Vector *corners, size_t count, char32_t ch, Rgb color,
                              unsigned char opacity) {
    if (drawCell(world_pos, ch, color, opacity) != 0) return -1;
    if (corners && count >= 3) p_backend->drawPolygon(corners, count, color, opacity);
    return 0;
}

int DisplayManager::drawString(Vector world_pos, std::string str, Justification just, Color color) {
    return drawText(world_pos, str, just, color, nullptr);
}

int DisplayManager::drawString(Vector world_pos, std::string str, Justification just, Color color,
                               Color background_color) {
    return drawText(world_pos, str, just, color, &background_color);
}

int DisplayManager::drawText(Vector world_pos, const std::string &str, Justification just, Color color,
                             const Color *p_background) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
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
    if (!std::isfinite(view_x)) return shown();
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
    return shown();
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
            drawCh(world_pos + Vector(static_cast<float>(x), static_cast<float>(y)), cell.ch, cell.fg,
                   cell.bg);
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

std::vector<std::string> DisplayManager::getBackendNames() { return backendNames(); }

bool DisplayManager::isTerminal() const { return p_backend && backend_name == "terminal"; }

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

Rgb DisplayManager::backgroundRgb() const { return background; }

void DisplayManager::placeView(Vector corner, Vector origin) {
    view_corner = corner;
    view_origin = origin;
}

void DisplayManager::setClipToView(bool new_clip_to_view) { clip_to_view = new_clip_to_view; }

bool DisplayManager::outsideView(Vector world_pos) const {
    // Rounded as the cell grid rounds, so that a character is dropped exactly when its cell is.
    Vector view_pos = worldToView(world_pos);
    Vector origin = view_origin;
    // With the view at the screen's corner nothing is held back: what lies off screen is dropped
    // anyway, and a glyph half over the edge still shows its visible half.
    return (origin.getX() > 0 && std::round(view_pos.getX()) < origin.getX()) ||
           (origin.getY() > 0 && std::round(view_pos.getY()) < origin.getY());
}

const Console &DisplayManager::getScreen() const { return screen_shown; }

std::string DisplayManager::getScreenText() const { return screen_shown.text(); }

void DisplayManager::nextShake() {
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
}

int DisplayManager::swapBuffers() {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    std::swap(screen_shown, screen_drawing);
    screen_drawing.clear(backgroundRgb());
    p_backend->present(screen_shown);
    // Every display draws the shake's numbers, though a terminal cannot shake, so that a replay of
    // the run elsewhere sees the same random sequence.
    nextShake();
    p_backend->setShake(shake_x, shake_y);
    return shown();
}

bool DisplayManager::setBackgroundColor(Color new_color) {
    background = colorToRgb(new_color);
    if (p_backend) p_backend->setBackground(background);
    if (!isStarted()) {
        has_preset_background = true;
        preset_background = new_color;
    }
    // Headless, the screen's cells take the colour all the same, so that they match a window's and a
    // terminal's; the answer stays what it always was there.
    return p_backend ? p_backend->isVisible() : displayIsVisible();
}

int DisplayManager::shown() const { return p_backend && p_backend->isVisible() ? 0 : -1; }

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

unsigned DisplayManager::getCharacterSize() const {
    NativeWindow *p_window = p_backend ? p_backend->getNativeWindow() : nullptr;
    return p_window ? p_window->getCharacterSize() : 0;
}

bool DisplayManager::isVisible() const { return p_backend && p_backend->isVisible(); }

bool DisplayManager::hasWindow() const { return p_backend && p_backend->hasPixels(); }

bool DisplayManager::usesTileset() const {
    NativeWindow *p_window = p_backend ? p_backend->getNativeWindow() : nullptr;
    return p_window && p_window->usesTileset();
}

sf::RenderWindow *DisplayManager::getWindow() const {
    NativeWindow *p_window = p_backend ? p_backend->getNativeWindow() : nullptr;
    return p_window ? static_cast<sf::RenderWindow *>(p_window->getHandle("sf::RenderWindow")) : nullptr;
}

void DisplayManager::markDrawn(float left, float top, float width, float height) {
    NativeWindow *p_window = p_backend ? p_backend->getNativeWindow() : nullptr;
    if (p_window) p_window->markDrawn(left, top, width, height);
}

}  // namespace zk
