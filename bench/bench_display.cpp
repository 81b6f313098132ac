// Milliseconds per frame (the reported time; CPU is that of the whole process) for a screen full of
// characters, each a random printable character in a random colour, drawn through drawCh and shown by
// swapBuffers, at the character size the default configuration gives each grid. The cell-by-cell
// variant draws the same screen as one rectangle and one sf::Text per cell, the straightforward way;
// the libtcod variant (when built with it) has libtcod's OpenGL 2 renderer do the same work in the same
// run, and the end of the output sets the engine's times against it. The box-drawing variant draws
// code points beyond ASCII (box drawing, shades, arrows, accented letters), each cell on a random
// background of its own, to set against the ASCII screen. Grids of 80x24, 160x48 and 240x96 cells
// in a 1024x768 window.

#include "Config.h"
#include "DisplayManager.h"
#include "RatioReporter.h"

#include <SFML/Graphics.hpp>

#include <benchmark/benchmark.h>

#if defined(ZK_WITH_LIBTCOD)
#include <libtcod.h>
#endif

#include <algorithm>  // std::min, std::find
#include <cstdio>     // std::printf
#include <locale>
#include <map>
#include <random>
#include <string>
#include <utility>  // std::pair
#include <vector>

namespace {

struct Cell {
    zk::Vector pos;
    char ch;
    sf::Color colour;
};

const int SCREENS = 8;

// A few full screens to cycle through, so that every frame draws different characters.
std::vector<std::vector<Cell>> randomScreens(int columns, int rows) {
    std::mt19937 random(42);
    std::vector<std::vector<Cell>> screens(SCREENS);
    for (std::vector<Cell> &screen : screens) {
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < columns; x++) {
                sf::Color colour(random() % 256, random() % 256, random() % 256);
                screen.push_back({zk::Vector(x, y), static_cast<char>(33 + random() % 94), colour});
            }
        }
    }
    return screens;
}

struct UnicodeCell {
    zk::Vector pos;
    char32_t ch;
    zk::Rgb fg, bg;
};

// Characters of a text-mode map that ASCII lacks.
const char32_t UNICODE_CHARACTERS[] = {
    U'\u2500', U'\u2502', U'\u250C', U'\u2510', U'\u2514', U'\u2518', U'\u251C', U'\u2524', U'\u252C',
    U'\u2534', U'\u253C', U'\u2550', U'\u2551', U'\u2554', U'\u2557', U'\u255A', U'\u255D', U'\u256C',
    U'\u2580', U'\u2584', U'\u2588', U'\u258C', U'\u2590', U'\u2591', U'\u2592', U'\u2593', U'\u2190',
    U'\u2191', U'\u2192', U'\u2193', U'\u00E9', U'\u00E8', U'\u00E0', U'\u00FC', U'\u00F1', U'\u00C7',
    U'\u03B1', U'\u03C0', U'\u2660', U'\u2665', U'\u263A', U'\u00B7'};

std::vector<std::vector<UnicodeCell>> unicodeScreens(int columns, int rows) {
    std::mt19937 random(42);
    const size_t count = sizeof(UNICODE_CHARACTERS) / sizeof(UNICODE_CHARACTERS[0]);
    auto colour = [&random]() {
        return zk::Rgb{static_cast<unsigned char>(random() % 256), static_cast<unsigned char>(random() % 256),
                       static_cast<unsigned char>(random() % 256)};
    };
    std::vector<std::vector<UnicodeCell>> screens(SCREENS);
    for (std::vector<UnicodeCell> &screen : screens) {
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < columns; x++) {
                char32_t ch = UNICODE_CHARACTERS[random() % count];
                screen.push_back({zk::Vector(x, y), ch, colour(), colour()});
            }
        }
    }
    return screens;
}

// Starts the display for a grid; false (with the benchmark skipped) when there is no window.
bool startDisplay(benchmark::State &state, int columns, int rows) {
    zk::Config &config = zk::Config::getInstance();
    config.reset();
    config.setWindowHorizontalChars(columns);
    config.setWindowVerticalChars(rows);
    config.setFontFile(std::string(ZK_SOURCE_DIR) + "/zk-font.ttf");
    if (zk::DisplayManager::getInstance().startUp() != 0) {
        state.SkipWithError("no window (run under an X server)");
        return false;
    }
    return true;
}

void BM_DrawChFrame(benchmark::State &state) {
    int columns = static_cast<int>(state.range(0));
    int rows = static_cast<int>(state.range(1));
    std::vector<std::vector<Cell>> screens = randomScreens(columns, rows);
    if (!startDisplay(state, columns, rows)) return;
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    int frame = 0;
    for (auto _ : state) {
        for (const Cell &cell : screens[frame++ % SCREENS]) {
            display.drawCh(cell.pos, cell.ch, cell.colour.r, cell.colour.g, cell.colour.b);
        }
        display.swapBuffers();
    }
    display.shutDown();
}

void BM_BoxDrawingFrame(benchmark::State &state) {
    int columns = static_cast<int>(state.range(0));
    int rows = static_cast<int>(state.range(1));
    std::vector<std::vector<UnicodeCell>> screens = unicodeScreens(columns, rows);
    if (!startDisplay(state, columns, rows)) return;
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    int frame = 0;
    for (auto _ : state) {
        for (const UnicodeCell &cell : screens[frame++ % SCREENS])
            display.drawCh(cell.pos, cell.ch, cell.fg, cell.bg);
        display.swapBuffers();
    }
    display.shutDown();
}

// The floor under both: showing and clearing a frame with nothing drawn.
void BM_EmptyFrame(benchmark::State &state) {
    if (!startDisplay(state, 80, 24)) return;
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    for (auto _ : state) display.swapBuffers();
    display.shutDown();
}

void BM_CellByCellFrame(benchmark::State &state) {
    int columns = static_cast<int>(state.range(0));
    int rows = static_cast<int>(state.range(1));
    std::vector<std::vector<Cell>> screens = randomScreens(columns, rows);
    if (!startDisplay(state, columns, rows)) return;
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    float cell_width = zk::charWidth();
    float cell_height = zk::charHeight();
    sf::Font font;
    font.loadFromFile(zk::Config::getInstance().getFontFile());
    sf::RectangleShape rectangle(sf::Vector2f(cell_width, cell_height));
    rectangle.setFillColor(sf::Color::Black);
    sf::Text text;
    text.setFont(font);
    text.setStyle(sf::Text::Bold);
    text.setCharacterSize(display.getCharacterSize());
    sf::RenderWindow &window = *display.getWindow();
    int frame = 0;
    for (auto _ : state) {
        for (const Cell &cell : screens[frame++ % SCREENS]) {
            float x = cell.pos.getX() * cell_width;
            float y = cell.pos.getY() * cell_height;
            rectangle.setPosition(x - cell_width / 10, y + cell_height / 5);
            window.draw(rectangle);
            text.setString(sf::String(cell.ch, std::locale()));
            text.setPosition(x, y);
            text.setFillColor(cell.colour);
            window.draw(text);
        }
        display.swapBuffers();
    }
    display.shutDown();
}

#if defined(ZK_WITH_LIBTCOD)
// The same screens through libtcod: its console filled cell by cell, then presented by its OpenGL 2
// renderer (one shader pass over the whole console) in a window of the same size.
void BM_LibtcodFrame(benchmark::State &state) {
    int columns = static_cast<int>(state.range(0));
    int rows = static_cast<int>(state.range(1));
    std::vector<std::vector<Cell>> screens = randomScreens(columns, rows);
    std::string font = std::string(ZK_SOURCE_DIR) + "/zk-font.ttf";
    TCOD_Tileset *p_tileset = TCOD_load_truetype_font_(font.c_str(), 1024 / columns, 768 / rows);
    if (!p_tileset) {
        state.SkipWithError("libtcod cannot load the font");
        return;
    }
    TCOD_ContextParams params = {};
    params.tcod_version = TCOD_COMPILEDVERSION;
    params.pixel_width = 1024;
    params.pixel_height = 768;
    params.columns = columns;
    params.rows = rows;
    params.renderer_type = TCOD_RENDERER_OPENGL2;
    params.tileset = p_tileset;
    params.vsync = 0;
    params.window_title = "libtcod";
    TCOD_Context *p_context = nullptr;
    if (TCOD_context_new(&params, &p_context) != TCOD_E_OK) {
        TCOD_tileset_delete(p_tileset);
        state.SkipWithError("libtcod has no window (run under an X server)");
        return;
    }
    TCOD_Console *p_console = TCOD_console_new(columns, rows);
    const TCOD_ColorRGB black = {0, 0, 0};
    int frame = 0;
    for (auto _ : state) {
        for (const Cell &cell : screens[frame++ % SCREENS]) {
            TCOD_ColorRGB fg = {cell.colour.r, cell.colour.g, cell.colour.b};
            TCOD_console_put_rgb(p_console, static_cast<int>(cell.pos.getX()),
                                 static_cast<int>(cell.pos.getY()), cell.ch, &fg, &black, TCOD_BKGND_SET);
        }
        TCOD_context_present(p_context, p_console, nullptr);
    }
    TCOD_console_delete(p_console);
    TCOD_context_delete(p_context);
    TCOD_tileset_delete(p_tileset);
}
#endif

// Wall time per frame, and the CPU time of the whole process (the rasteriser's threads included),
// which tells the work apart from waiting on a loaded machine.
void timing(benchmark::internal::Benchmark *b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);
}

void grids(benchmark::internal::Benchmark *b) {
    b->Args({80, 24})->Args({160, 48})->Args({240, 96});
    timing(b);
}

template <int COLUMNS, int ROWS>
void grid(benchmark::internal::Benchmark *b) {
    b->Args({COLUMNS, ROWS});
    timing(b);
}

}  // namespace

// Each grid's engine run right before libtcod's, so that a machine whose speed drifts during the
// program (a shared machine's does) weighs on both sides of a ratio alike.
BENCHMARK(BM_DrawChFrame)->Apply(grid<80, 24>);
#if defined(ZK_WITH_LIBTCOD)
BENCHMARK(BM_LibtcodFrame)->Apply(grid<80, 24>);
#endif
BENCHMARK(BM_DrawChFrame)->Apply(grid<160, 48>);
#if defined(ZK_WITH_LIBTCOD)
BENCHMARK(BM_LibtcodFrame)->Apply(grid<160, 48>);
#endif
BENCHMARK(BM_DrawChFrame)->Apply(grid<240, 96>);
#if defined(ZK_WITH_LIBTCOD)
BENCHMARK(BM_LibtcodFrame)->Apply(grid<240, 96>);
#endif
BENCHMARK(BM_BoxDrawingFrame)->Apply(grids);
BENCHMARK(BM_CellByCellFrame)->Apply(grids);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter({{"BM_DrawChFrame", "BM_LibtcodFrame"}}, "libtcod");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios("ms");
    return 0;
}
