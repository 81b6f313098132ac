/*
 * Collects a frame's drawing and hands it to the page in one call. After open has checked the
 * grid, found the font and set up the canvas, drawGlyph and drawPolygon append records to extras,
 * and present adds the grid's cells and the shake and sends them all together. Drawing therefore
 * has to come before the present that shows it, since present empties extras. The file-level
 * pointer to the open display is set by a successful open and is how getOpen finds the instance.
 */
#include "BrowserDisplay.h"

#include "BrowserInput.h"
#include "CodePage437.h"
#include "Config.h"
#include "FontLookup.h"
#include "LogManager.h"

#include <emscripten.h>

namespace zk {

extern "C" {
int zk_browser_open(int cols, int rows, int width, int height, unsigned background, int stretch,
                    const char *font_path, float scale, int show_mouse);
void zk_browser_close();
void zk_browser_set_background(unsigned rgb);
void zk_browser_present(const unsigned *cells, int count, const float *extras, int extra_count, int shake_x,
                        int shake_y);
}

namespace {

// Not owned: set at the end of a successful open, cleared by close or the destructor.
BrowserDisplay *p_open_display = nullptr;

// Red lands in the high byte of 24 bits: {255, 128, 0} becomes 0xFF8000.
unsigned packed(Rgb color) { return (unsigned{color.r} << 16) | (unsigned{color.g} << 8) | color.b; }

// Ignores ASCII case, so "Tiles.PNG" counts. The length check comes first because size() - 4 would
// wrap around on a shorter name.
bool hasPngSuffix(const std::string &name) {
    if (name.size() < 4) return false;
    std::string suffix = name.substr(name.size() - 4);
    for (char &c : suffix) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return suffix == ".png";
}

}  // namespace

BrowserDisplay::BrowserDisplay() : tileset(false), shake_x(0), shake_y(0), p_shown(nullptr) {}

BrowserDisplay::~BrowserDisplay() {
    // Compared with this so that destroying one display does not unregister another that was
    // opened after it.
    if (p_open_display == this) p_open_display = nullptr;
}

int BrowserDisplay::open(const DisplayGeometry &grid, Rgb background, std::string &problem) {
    LogManager &log = LogManager::getInstance();
    Config &config = Config::getInstance();
    if (!grid.usable(problem)) return -1;
    geometry = grid;
    std::string name = config.getFontFile();
    std::vector<std::string> places = fontFilePlaces(name, "", "");
    std::string path = firstReadableFile(places);
    // An empty path short-circuits the test, so the page is not asked to open without a font; a
    // nonzero answer from the page takes the same failure path.
    if (path.empty() ||
        zk_browser_open(grid.horizontal_chars, grid.vertical_chars, grid.horizontal_pixels,
                        grid.vertical_pixels, packed(background), config.getWindowStretch() ? 1 : 0,
                        path.c_str(), config.getFontScale(), config.getShowMouse() ? 1 : 0) != 0) {
        log.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.", name.c_str());
        problem = "the font '" + name + "' could not be loaded (it is packed with the page)";
        return -1;
    }
    tileset = hasPngSuffix(path);
    log.writeLog("DisplayManager::startUp(): drawing %d x %d cells in the page's canvas, %s from '%s'.",
                 grid.horizontal_chars, grid.vertical_chars, tileset ? "tileset" : "font", path.c_str());
    // Three values a cell: an 80 x 24 grid takes 5760.
    cells.assign(static_cast<size_t>(grid.horizontal_chars) * static_cast<size_t>(grid.vertical_chars) * 3,
                 0);
    p_open_display = this;
    return 0;
}

void BrowserDisplay::close() {
    if (p_open_display == this) p_open_display = nullptr;
    // The frame belongs to the caller of present, so the pointer must not outlive the open
    // display.
    p_shown = nullptr;
    zk_browser_close();
}

std::unique_ptr<InputSource> BrowserDisplay::makeInput() { return std::make_unique<BrowserInput>(*this); }

void BrowserDisplay::setBackground(Rgb color) { zk_browser_set_background(packed(color)); }

// Stays in force for each later present until it is set again.
void BrowserDisplay::setShake(int x, int y) {
    shake_x = x;
    shake_y = y;
}

void BrowserDisplay::drawGlyph(const GlyphDraw &glyph) {
    // Cells on the grid are in the frame's console; only what lies between cells is drawn apart.
    if (glyph.on_grid) return;
    char32_t ch = glyph.ch;
    // A tileset is addressed by code page 437 number, a font by code point. Characters without
    // such a number are shown as '?'.
    if (tileset) {
        int code = cp437Of(ch);
        ch = static_cast<char32_t>(code < 0 ? '?' : code);
    }
    // A glyph record is seven floats led by the tag 1, its position scaled from cells to pixels.
    // The colours survive the conversion because a float holds integers up to 2^24 exactly.
    extras.insert(extras.end(), {1.0f, glyph.view_pos.getX() * geometry.cellWidth(),
                                 glyph.view_pos.getY() * geometry.cellHeight(), static_cast<float>(ch),
                                 static_cast<float>(packed(glyph.fg)), static_cast<float>(packed(glyph.bg)),
                                 glyph.own_background ? 1.0f : 0.0f});
}

int BrowserDisplay::drawPolygon(const Vector *corners, size_t count, Rgb color, unsigned char alpha) {
    if (!corners || count < 3) return -1;
    // A polygon record is the tag 2, the corner count, colour and alpha, then two floats a corner,
    // so a triangle takes ten. The count tells the reader where the next record starts. Corners go
    // out as given, without the cell scaling that glyphs get.
    extras.insert(extras.end(), {2.0f, static_cast<float>(count), static_cast<float>(packed(color)),
                                 static_cast<float>(alpha)});
    for (size_t i = 0; i < count; i++) {
        extras.push_back(corners[i].getX());
        extras.push_back(corners[i].getY());
    }
    return 0;
}

void BrowserDisplay::present(const Console &frame) {
    // Keeps the address, not a copy: getShownFrame gives whatever that console holds when it is
    // read.
    p_shown = &frame;
    int width = frame.getWidth(), height = frame.getHeight();
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Reallocates only when the frame's size differs from the last one; otherwise the loop
    // overwrites each value in place.
    if (cells.size() != count * 3) cells.assign(count * 3, 0);
    size_t at = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const Cell &cell = frame.at(x, y);
            char32_t ch = cell.ch;
            if (tileset) {
                int code = cp437Of(ch);
                ch = static_cast<char32_t>(code < 0 ? '?' : code);
            }
            cells[at++] = static_cast<unsigned>(ch);
            cells[at++] = packed(cell.fg);
            cells[at++] = packed(cell.bg);
        }
    }
    zk_browser_present(cells.data(), static_cast<int>(count), extras.data(), static_cast<int>(extras.size()),
                       shake_x, shake_y);
    // Without this the next frame would draw these glyphs and polygons again.
    extras.clear();
}

bool BrowserDisplay::hasPixels() const { return true; }

const DisplayGeometry &BrowserDisplay::getGeometry() const { return geometry; }

const Console *BrowserDisplay::getShownFrame() const { return p_shown; }

BrowserDisplay *BrowserDisplay::getOpen() { return p_open_display; }

}  // namespace zk
