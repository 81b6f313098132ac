// The redraw benchmark's frames in the browser backend: every cell a random printable character in
// a random colour, at 80x24, 160x48 and 240x96 cells, drawn through the display manager and shown in
// the page's canvas; milliseconds a frame, the canvas flushed after each. The same frames go through
// the terminal backend into files, which bench.html feeds to xterm.js in the same Chromium.
#include "Config.h"
#include "Console.h"
#include "DisplayManager.h"
#include "LogManager.h"
#include "TerminalDisplay.h"

#include <emscripten.h>

#include <fcntl.h>   // open
#include <unistd.h>  // close

#include <random>
#include <string>
#include <vector>

namespace {

const int FRAMES = 60;
const int WARM_UP = 5;
// Pixels of a cell, as xterm.js draws the same font at 16 pixels.
const int CELL_WIDTH = 10, CELL_HEIGHT = 20;

EM_JS(void, zk_bench_flush, (), {
    // Reading a pixel back waits for the canvas to have drawn everything asked of it.
    var c = document.getElementById('zelkor-canvas');
    c.getContext('2d').getImageData(0, 0, 1, 1);
});

EM_JS(void, zk_bench_result, (int cols, int rows, double ms), {
    window.zkBench = window.zkBench || {ours : {}};
    window.zkBench.ours[cols + 'x' + rows] = ms;
});

EM_JS(void, zk_bench_done, (), { window.zkBench.engineDone = true; });

std::vector<zk::Console> randomFrames(int cols, int rows) {
    std::mt19937 random(42);
    std::vector<zk::Console> frames;
    for (int f = 0; f < FRAMES + WARM_UP; f++) {
        zk::Console frame(cols, rows);
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < cols; x++) {
                zk::Rgb fg{static_cast<unsigned char>(random() % 256),
                           static_cast<unsigned char>(random() % 256),
                           static_cast<unsigned char>(random() % 256)};
                frame.put(x, y, static_cast<char32_t>(33 + random() % 94), fg, zk::Rgb{0, 0, 0});
            }
        }
        frames.push_back(frame);
    }
    return frames;
}

// What the terminal backend sends for the frames, into /term-COLSxROWS.bin, and where each frame
// starts into /term-COLSxROWS.idx (one number a line).
void writeTerminalFrames(const std::vector<zk::Console> &frames, int cols, int rows) {
    std::string name = "/term-" + std::to_string(cols) + "x" + std::to_string(rows);
    int fd = ::open((name + ".bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::FILE *p_index = std::fopen((name + ".idx").c_str(), "w");
    if (fd < 0 || !p_index) return;
    zk::TerminalDisplay terminal(fd, zk::TerminalDisplay::COLORS_24BIT, cols, rows);
    long offset = 0;
    for (const zk::Console &frame : frames) {
        std::fprintf(p_index, "%ld\n", offset);
        long sent = terminal.present(frame);
        if (sent > 0) offset += sent;
    }
    std::fprintf(p_index, "%ld\n", offset);
    std::fclose(p_index);
    ::close(fd);
}

double drawFrames(const std::vector<zk::Console> &frames) {
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    double start = 0;
    for (size_t f = 0; f < frames.size(); f++) {
        if (f == WARM_UP) start = emscripten_get_now();
        const zk::Console &frame = frames[f];
        for (int y = 0; y < frame.getHeight(); y++) {
            for (int x = 0; x < frame.getWidth(); x++) {
                const zk::Cell &cell = frame.at(x, y);
                display.drawCh(zk::Vector(static_cast<float>(x), static_cast<float>(y)), cell.ch, cell.fg,
                               cell.bg);
            }
        }
        display.swapBuffers();
        zk_bench_flush();
    }
    return (emscripten_get_now() - start) / FRAMES;
}

}  // namespace

int main() {
    zk::Config &config = zk::Config::getInstance();
    config.loadConfig("");
    zk::LogManager::getInstance().startUp();
    const int sizes[][2] = {{80, 24}, {160, 48}, {240, 96}};
    for (const auto &size : sizes) {
        int cols = size[0], rows = size[1];
        config.setWindowHorizontalChars(cols);
        config.setWindowVerticalChars(rows);
        config.setWindowHorizontalPixels(cols * CELL_WIDTH);
        config.setWindowVerticalPixels(rows * CELL_HEIGHT);
        zk::DisplayManager &display = zk::DisplayManager::getInstance();
        if (display.startUp() != 0) return 1;
        std::vector<zk::Console> frames = randomFrames(cols, rows);
        writeTerminalFrames(frames, cols, rows);
        // The frames drawn a step apart, as the game loop draws them; the page gets its turn between.
        emscripten_sleep(0);
        double ms = drawFrames(frames);
        zk_bench_result(cols, rows, ms);
        zk::LogManager::getInstance().writeLog("Bench: %d x %d: %.2f ms a frame.", cols, rows, ms);
        display.shutDown();
        emscripten_sleep(0);
    }
    zk_bench_done();
    return 0;
}
