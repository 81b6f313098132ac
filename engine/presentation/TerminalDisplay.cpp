#include "TerminalDisplay.h"

#include "LogManager.h"
#include "Utf8.h"

#include <algorithm>  // std::min, std::max
#include <cerrno>
#include <cstdlib>   // std::getenv
#include <cstring>   // std::strcmp
#include <poll.h>    // poll
#include <unistd.h>  // write

namespace zk {

namespace {

// The engine's eight colours as RGB, in the order of the terminal's colours 0-7.
const Rgb BASIC[8] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                      {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The six levels of each component in xterm's colour cube.
const int CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};

int basicIndex(Rgb rgb) {
    for (int i = 0; i < 8; i++) {
        if (BASIC[i] == rgb) return i;
    }
    return -1;
}

int nearestLevel(int value) {
    int best = 0;
    for (int i = 1; i < 6; i++) {
        if (std::abs(CUBE_LEVELS[i] - value) < std::abs(CUBE_LEVELS[best] - value)) best = i;
    }
    return best;
}

int distance2(int r1, int g1, int b1, int r2, int g2, int b2) {
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// Control characters would move the cursor or start escape sequences of their own.
char32_t printable(char32_t ch) {
    if (ch < 0x20 || (ch >= 0x7f && ch < 0xa0)) return U' ';
    return ch;
}

void appendCursorMove(std::string &out, int x, int y) {
    out += "\x1b[";
    out += std::to_string(y + 1);
    out += ';';
    out += std::to_string(x + 1);
    out += 'H';
}

}  // namespace

TerminalDisplay::TerminalDisplay(int new_fd, ColorMode new_mode, int cols, int rows)
    : fd(new_fd),
      mode(new_mode),
      term_cols(std::max(cols, 0)),
      term_rows(std::max(rows, 0)),
      redraw_all(true),
      colors_known(false),
      write_failing(false) {}

TerminalDisplay::ColorMode TerminalDisplay::colorModeFromEnvironment() {
    const char *colorterm = std::getenv("COLORTERM");
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
        return COLORS_24BIT;
    }
    return COLORS_256;
}

int TerminalDisplay::nearest256(Rgb rgb) {
    int r = rgb.r, g = rgb.g, b = rgb.b;
    int cr = nearestLevel(r), cg = nearestLevel(g), cb = nearestLevel(b);
    int cube_distance = distance2(r, g, b, CUBE_LEVELS[cr], CUBE_LEVELS[cg], CUBE_LEVELS[cb]);
    // The grey ramp runs 8, 18, ..., 238 in 24 steps.
    int average = (r + g + b) / 3;
    int grey = average < 8 ? 0 : std::min(23, (average - 8 + 5) / 10);
    int level = 8 + 10 * grey;
    int grey_distance = distance2(r, g, b, level, level, level);
    if (grey_distance < cube_distance) return 232 + grey;
    return 16 + 36 * cr + 6 * cg + cb;
}

void TerminalDisplay::setTerminalSize(int cols, int rows) {
    // A size below zero (a confused terminal or caller) shows nothing rather than sizing the
    // notice to it.
    term_cols = std::max(cols, 0);
    term_rows = std::max(rows, 0);
    redraw_all = true;
}

void TerminalDisplay::invalidate() { redraw_all = true; }

const std::string &TerminalDisplay::getLastOutput() const { return last_output; }

void TerminalDisplay::appendColor(std::string &out, Rgb rgb, bool background) const {
    int basic = basicIndex(rgb);
    if (basic >= 0) {
        out += std::to_string((background ? 40 : 30) + basic);
    } else if (mode == COLORS_24BIT) {
        out += background ? "48;2;" : "38;2;";
        out += std::to_string(rgb.r) + ';' + std::to_string(rgb.g) + ';' + std::to_string(rgb.b);
    } else {
        out += background ? "48;5;" : "38;5;";
        out += std::to_string(nearest256(rgb));
    }
}

void TerminalDisplay::appendColors(std::string &out, const Cell &cell) {
    bool fg_changed = !colors_known || cell.fg != current_fg;
    bool bg_changed = !colors_known || cell.bg != current_bg;
    if (!fg_changed && !bg_changed) return;
    out += "\x1b[";
    // Unknown state may hold bold or reverse video from someone else: start from plain.
    if (!colors_known) out += "0;";
    if (fg_changed) appendColor(out, cell.fg, false);
    if (fg_changed && bg_changed) out += ';';
    if (bg_changed) appendColor(out, cell.bg, true);
    out += 'm';
    current_fg = cell.fg;
    current_bg = cell.bg;
    colors_known = true;
}

void TerminalDisplay::appendNotice(std::string &out, const CellGrid &grid) {
    std::string notice;
    if (term_cols < grid.getWidth() || term_rows < grid.getHeight()) {
        // Short, so that it is read whole even in a narrow terminal.
        notice = "Terminal " + std::to_string(term_cols) + "x" + std::to_string(term_rows) + " < game " +
                 std::to_string(grid.getWidth()) + "x" + std::to_string(grid.getHeight()) + ": enlarge it";
        notice.resize(static_cast<size_t>(term_cols), ' ');
    }
    if (notice == notice_shown || term_rows < 1) return;
    notice_shown = notice;
    if (notice.empty()) return;
    appendCursorMove(out, 0, term_rows - 1);
    out += "\x1b[0;7m";
    out += notice;
    out += "\x1b[0m";
    colors_known = false;
}

long TerminalDisplay::present(const CellGrid &grid) {
    last_output.clear();
    std::string &out = last_output;
    if (shown.getWidth() != grid.getWidth() || shown.getHeight() != grid.getHeight()) {
        shown.resize(grid.getWidth(), grid.getHeight());
        redraw_all = true;
    }
    bool cut = term_cols < grid.getWidth() || term_rows < grid.getHeight();
    int visible_cols = std::min(grid.getWidth(), std::max(term_cols, 0));
    // The notice takes the last row of a terminal that is too small.
    int visible_rows = std::min(grid.getHeight(), std::max(cut ? term_rows - 1 : term_rows, 0));

    if (redraw_all) {
        out += "\x1b[0m\x1b[2J";
        colors_known = false;
        notice_shown.clear();
    }
    // Where the terminal's cursor is, or -1 when not known.
    int cursor_x = -1, cursor_y = -1;
    for (int y = 0; y < visible_rows; y++) {
        for (int x = 0; x < visible_cols; x++) {
            const Cell &cell = grid.at(x, y);
            Cell &old = shown.at(x, y);
            if (!redraw_all && cell == old) continue;
            if (x != cursor_x || y != cursor_y) appendCursorMove(out, x, y);
            appendColors(out, cell);
            char32_t ch = printable(cell.ch);
            appendUtf8(out, ch);
            // A wide character may take two columns: after anything beyond ASCII, move explicitly.
            cursor_x = ch < 0x80 ? x + 1 : -1;
            cursor_y = y;
            old = cell;
        }
    }
    appendNotice(out, grid);
    redraw_all = false;
    if (out.empty()) return 0;
    if (!writeAll(out)) {
        redraw_all = true;
        return -1;
    }
    return static_cast<long>(out.size());
}

bool TerminalDisplay::writeAll(const std::string &out) {
    size_t done = 0;
    while (done < out.size()) {
        ssize_t wrote = write(fd, out.data() + done, out.size() - done);
        if (wrote > 0) {
            done += static_cast<size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno == EAGAIN) {
            // A terminal that reads slowly: wait for room rather than drop half a frame.
            pollfd p = {fd, POLLOUT, 0};
            if (poll(&p, 1, 1000) > 0) continue;
        }
        // Once, not every frame, while the terminal stays gone.
        if (!write_failing) {
            LogManager::getInstance().writeLog(
                "TerminalDisplay::present(): Error! writing the frame failed.");
        }
        write_failing = true;
        return false;
    }
    write_failing = false;
    return true;
}

}  // namespace zk
