// Milliseconds per frame (the reported time; CPU is that of the whole process) for a screen full of
// characters, each a random printable character in a random colour, drawn through drawCh and shown by
// swapBuffers. The cell-by-cell variant draws the same screen as one rectangle and one sf::Text per cell, the
// straightforward way, for comparison. Grids of 80x24, 160x48 and 240x96 cells in a 1024x768
// window, the character size kept at 25 pixels for all three.

#include "Config.h"
#include "DisplayManager.h"

#include <SFML/Graphics.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>  // std::min
#include <locale>
#include <random>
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

// Starts the display for a grid; false (with the benchmark skipped) when there is no window.
bool startDisplay(benchmark::State &state, int columns, int rows) {
    zk::Config &config = zk::Config::getInstance();
    config.reset();
    config.setWindowHorizontalChars(columns);
    config.setWindowVerticalChars(rows);
    config.setFontFile(std::string(ZK_SOURCE_DIR) + "/zk-font.ttf");
    float cell = std::min(1024.0f / columns, 768.0f / rows);
    config.setFontScale(25.5f / cell);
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
    text.setCharacterSize(25);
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

void grids(benchmark::internal::Benchmark *b) {
    b->Args({80, 24})->Args({160, 48})->Args({240, 96});
    // Wall time per frame, and the CPU time of the whole process (the rasteriser's threads included),
    // which tells the work apart from waiting on a loaded machine.
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);
}

}  // namespace

BENCHMARK(BM_DrawChFrame)->Apply(grids);
BENCHMARK(BM_CellByCellFrame)->Apply(grids);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);

BENCHMARK_MAIN();
