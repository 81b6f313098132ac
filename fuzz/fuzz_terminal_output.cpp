// Draws frames the input describes (cells of characters a terminal shows in one cell, two, or none,
// in a few colours; whole rows moved up or down, so that the display scrolls) and shows each in a
// terminal of a size the input picks, larger or smaller than the grid. Every frame's bytes go to the
// tests' model of a terminal, which must then show exactly that frame, understanding every sequence.
//
// Input: grid columns and rows, terminal columns and rows (each a byte); then cells of five bytes:
// column, row, character, colours, and flags (1: the frame ends after this cell, 2: the rows move
// up one before it, 4: down one).

#include "Console.h"
#include "FuzzSupport.h"
#include "TerminalDisplay.h"
#include "TerminalModel.h"

#include <algorithm>  // std::min
#include <cstddef>
#include <cstdint>
#include <fcntl.h>  // open
#include <string>
#include <vector>

namespace {

int null_fd = -1;

const char32_t CHARACTERS[] = {U' ',      U'a',      U'#',      U'.',      U'\u00e9',
                               U'\u2500', U'\u2591', U'\u6F22', U'\u5B57', U'\U0001F600',
                               U'\u0301', U'\u202E', U'\x01',   U'~'};
const zk::Rgb COLOURS[] = {{0, 0, 0}, {255, 255, 255}, {0, 200, 0}, {9, 9, 9}};

// Moves every row of grid one up (down when up is false), the row left behind kept as it was.
void moveRows(zk::Console &grid, bool up) {
    int w = grid.getWidth(), h = grid.getHeight();
    if (up) {
        for (int y = 0; y + 1 < h; y++)
            for (int x = 0; x < w; x++) grid.at(x, y) = grid.at(x, y + 1);
    } else {
        for (int y = h - 1; y > 0; y--)
            for (int x = 0; x < w; x++) grid.at(x, y) = grid.at(x, y - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    zkfuzz::quietLog(0);
    null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    zkfuzz::check(null_fd >= 0, "cannot open /dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4) return 0;
    int grid_cols = 1 + data[0] % 40, grid_rows = 1 + data[1] % 20;
    // From a few cells smaller than the grid to a few larger; at least two rows, for the notice.
    int term_cols = std::max(1, grid_cols - 4 + data[2] % 14);
    int term_rows = std::max(2, grid_rows - 4 + data[3] % 14);
    zk::Console grid(grid_cols, grid_rows);
    grid.clear(zk::Rgb{0, 0, 0});
    zk::TerminalDisplay display(null_fd, zk::TerminalDisplay::COLORS_24BIT, term_cols, term_rows);
    zktest::TerminalModel model(term_cols, term_rows);
    bool smaller = term_cols < grid_cols || term_rows < grid_rows;
    int cols = std::min(grid_cols, term_cols);
    int rows = std::min(grid_rows, smaller ? term_rows - 1 : term_rows);

    auto present = [&](int frame) {
        zkfuzz::check(display.present(grid) >= 0, "present failed");
        model.feed(display.getLastOutput());
        std::string wrong = model.differences(grid, cols, rows, display.getLeft(), display.getTop());
        zkfuzz::check(wrong.empty(), "the terminal shows another frame",
                      "frame " + std::to_string(frame) + ": " + wrong);
        zkfuzz::check(model.getUnknown().empty(), "a sequence the terminal does not know",
                      model.getUnknown());
    };
    int frame = 0;
    for (size_t i = 4; i + 5 <= size && frame < 64; i += 5) {
        int flags = data[i + 4];
        if (flags & 2) moveRows(grid, true);
        if (flags & 4) moveRows(grid, false);
        zk::Cell &cell = grid.at(data[i] % grid_cols, data[i + 1] % grid_rows);
        cell.ch = CHARACTERS[data[i + 2] % (sizeof CHARACTERS / sizeof CHARACTERS[0])];
        cell.fg = COLOURS[data[i + 3] % 4];
        cell.bg = COLOURS[(data[i + 3] / 4) % 4];
        if (flags & 1) present(frame++);
    }
    present(frame);
    return 0;
}
