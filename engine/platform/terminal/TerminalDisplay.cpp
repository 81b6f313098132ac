#include "TerminalDisplay.h"

#include "LogManager.h"
#include "Utf8.h"

#include <algorithm>  // std::min, std::max
#include <cerrno>
#include <cstdint>  // SIZE_MAX
#include <cstdlib>   // std::getenv
#include <cstring>   // std::strcmp
#include <map>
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

int TerminalDisplay::getLeft() const { return left; }

int TerminalDisplay::getTop() const { return top; }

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

void TerminalDisplay::appendColors(std::string &out, const Cell &cell, bool blank) {
    // A blank shows no foreground, so it keeps whatever foreground is set.
    bool fg_changed = !colors_known || (!blank && cell.fg != current_fg);
    bool bg_changed = !colors_known || cell.bg != current_bg;
    if (!fg_changed && !bg_changed) return;
    out += "\x1b[";
    // Unknown state may hold bold or reverse video from someone else: start from plain.
    if (!colors_known) out += "0;";
    if (fg_changed) appendColor(out, cell.fg, false);
    if (fg_changed && bg_changed) out += ';';
    if (bg_changed) appendColor(out, cell.bg, true);
    out += 'm';
    if (fg_changed) current_fg = cell.fg;
    current_bg = cell.bg;
    colors_known = true;
}

void TerminalDisplay::appendNotice(std::string &out, const Console &grid) {
    std::string notice;
    if ((term_cols < grid.getWidth() || term_rows < grid.getHeight()) && term_cols > 0) {
        // The longest wording that fits the terminal's width, so that it is read whole.
        std::string size = std::to_string(term_cols) + "x" + std::to_string(term_rows);
        std::string game = std::to_string(grid.getWidth()) + "x" + std::to_string(grid.getHeight());
        const std::string wordings[] = {"Terminal " + size + " < game " + game + ": enlarge it",
                                        size + " < " + game + ": enlarge", "enlarge to " + game, game + "!",
                                        "!"};
        for (const std::string &wording : wordings) {
            notice = wording;
            if (notice.size() <= static_cast<size_t>(term_cols)) break;
        }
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

long TerminalDisplay::present(const Console &grid) {
    last_output.clear();
    std::string &out = last_output;
    // A whole frame still waiting means the terminal fell a frame behind: it is dropped, and this
    // one, drawn whole, takes its place. The frame already going out is finished first, so that no
    // sequence is cut.
    if (!writeUnsent()) redraw_all = true;
    if (!unsent_next.empty()) {
        unsent_next.clear();
        redraw_all = true;
    }
    if (shown.getWidth() != grid.getWidth() || shown.getHeight() != grid.getHeight()) {
        shown.resize(grid.getWidth(), grid.getHeight());
        frame.resize(grid.getWidth(), grid.getHeight());
        redraw_all = true;
    }
    bool cut = term_cols < grid.getWidth() || term_rows < grid.getHeight();
    // A terminal larger than the game shows it in its middle; a smaller one from its top-left corner.
    int new_left = std::max(0, (term_cols - grid.getWidth()) / 2);
    int new_top = cut ? 0 : std::max(0, (term_rows - grid.getHeight()) / 2);
    if (new_left != left || new_top != top) redraw_all = true;
    left = new_left;
    top = new_top;
    int visible_cols = std::min(grid.getWidth(), std::max(term_cols, 0));
    // The notice takes the last row of a terminal that is too small.
    int visible_rows = std::min(grid.getHeight(), std::max(cut ? term_rows - 1 : term_rows, 0));
    // The cells as the terminal is to show them: a wide character over its cell and the next.
    for (int y = 0; y < visible_rows; y++) {
        std::vector<Cell> row = grid.shownRow(y);
        for (int x = 0; x < grid.getWidth(); x++) frame.at(x, y) = row[static_cast<size_t>(x)];
        // Half of it would show past the terminal's edge.
        if (visible_cols > 0 && visible_cols < grid.getWidth() && frame.at(visible_cols, y).ch == WIDE_CHARACTER_TAIL)
            frame.at(visible_cols - 1, y).ch = U' ';
    }

    cursor_x = cursor_y = -1;
    if (redraw_all) {
        clearScreen(out, frame, visible_cols, visible_rows);
    } else {
        // A still picture (a title screen, a pause) costs one comparison a cell and nothing more.
        int changed_rows = 0;
        for (int y = 0; y < visible_rows; y++) changed_rows += differingCells(frame, y, visible_cols) > 0;
        if (changed_rows >= 2) scrollRows(out, frame, visible_cols, visible_rows);
        if (changed_rows > 0) shiftRows(out, frame, visible_cols, visible_rows);
    }
    writeChanges(out, frame, visible_cols, visible_rows);
    appendNotice(out, grid);
    redraw_all = false;
    if (out.empty()) return 0;
    (unsent_head.empty() ? unsent_head : unsent_next) = out;
    if (!writeUnsent()) {
        redraw_all = true;
        return -1;
    }
    return static_cast<long>(out.size());
}

bool TerminalDisplay::looksSame(const Cell &a, const Cell &b) {
    // The second half of a wide character looks like nothing but itself.
    if (a.ch == WIDE_CHARACTER_TAIL || b.ch == WIDE_CHARACTER_TAIL) return a.ch == b.ch && a.bg == b.bg;
    char32_t ca = printable(a.ch), cb = printable(b.ch);
    // A blank shows its background only: its foreground colour is never seen.
    return ca == cb && a.bg == b.bg && (ca == U' ' || a.fg == b.fg);
}

void TerminalDisplay::forget(Cell &cell) { cell.ch = UNKNOWN; }

void TerminalDisplay::clearScreen(std::string &out, const Console &grid, int cols, int rows) {
    // The screen is cleared in the background most blanks have, so that those need no writing:
    // terminals clear in the current background colour (xterm, tmux, the Linux console).
    std::map<unsigned, int> backgrounds;
    Rgb common{0, 0, 0};
    int most = -1;
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < cols; x++) {
            const Cell &cell = grid.at(x, y);
            if (printable(cell.ch) != U' ') continue;
            unsigned key = (static_cast<unsigned>(cell.bg.r) << 16) | (static_cast<unsigned>(cell.bg.g) << 8) | cell.bg.b;
            int n = ++backgrounds[key];
            if (n > most) {
                most = n;
                common = cell.bg;
            }
        }
    }
    colors_known = false;
    Cell blank;
    blank.bg = common;
    appendColors(out, blank, false);
    out += "\x1b[2J";
    notice_shown.clear();
    for (int y = 0; y < shown.getHeight(); y++) {
        for (int x = 0; x < shown.getWidth(); x++) shown.at(x, y) = blank;
    }
}

void TerminalDisplay::scrollRows(std::string &out, const Console &grid, int cols, int rows) {
    // A view that follows a player moves the whole picture up or down: the rows that keep their
    // content are scrolled inside a region that leaves the rows that stay (a status line) alone,
    // and only the rows that come in are written.
    const int max_shift = std::min(rows - 1, 8);
    int best_shift = 0, best_top = 0, best_bottom = 0;
    long best_gain = 0;
    for (int shift = -max_shift; shift <= max_shift; shift++) {
        if (shift == 0) continue;
        // new row y shows what row y + shift shows now.
        int run_start = -1;
        long run_gain = 0;
        for (int y = 0; y <= rows; y++) {
            int from = y + shift;
            bool matches = y < rows && from >= 0 && from < rows && rowsLookSame(grid, y, from, cols);
            if (matches) {
                if (run_start < 0) {
                    run_start = y;
                    run_gain = 0;
                }
                run_gain += differingCells(grid, y, cols);
                continue;
            }
            if (run_start >= 0 && run_gain > best_gain && y - run_start >= 2) {
                best_gain = run_gain;
                best_shift = shift;
                best_top = run_start;
                best_bottom = y - 1;
            }
            run_start = -1;
        }
    }
    // Setting and resetting the region and scrolling cost about twenty bytes.
    if (best_shift == 0 || best_gain < 8) return;
    int n = best_shift > 0 ? best_shift : -best_shift;
    // The region spans the rows that keep their content and those they came from.
    int region_top = best_shift > 0 ? best_top : best_top + best_shift;
    int region_bottom = best_shift > 0 ? best_bottom + best_shift : best_bottom;
    out += "\x1b[" + std::to_string(region_top + top + 1) + ';' + std::to_string(region_bottom + top + 1) + 'r';
    out += "\x1b[" + std::to_string(n) + (best_shift > 0 ? 'S' : 'T');
    // Resetting the region puts the cursor in the terminal's top-left corner.
    out += "\x1b[r";
    cursor_x = left == 0 && top == 0 ? 0 : -1;
    cursor_y = left == 0 && top == 0 ? 0 : -1;
    if (best_shift > 0) {
        for (int y = region_top; y <= region_bottom; y++) {
            for (int x = 0; x < shown.getWidth(); x++) {
                if (y + n <= region_bottom)
                    shown.at(x, y) = shown.at(x, y + n);
                else
                    forget(shown.at(x, y));
            }
        }
    } else {
        for (int y = region_bottom; y >= region_top; y--) {
            for (int x = 0; x < shown.getWidth(); x++) {
                if (y - n >= region_top)
                    shown.at(x, y) = shown.at(x, y - n);
                else
                    forget(shown.at(x, y));
            }
        }
    }
}

void TerminalDisplay::shiftRows(std::string &out, const Console &grid, int cols, int rows) {
    // Deleting or inserting characters moves the rest of a terminal row, so a row whose content
    // moved sideways is shifted in place when it reaches the terminal's right edge.
    if (cols != term_cols || cols < 4) return;
    for (int y = 0; y < rows; y++) {
        long changed = differingCells(grid, y, cols);
        // Shifting through a wide character would cut it in two: such rows are written as they are.
        if (changed < 8 || !plainRow(grid, y, cols)) continue;
        int best_shift = 0, best_start = 0;
        long best_left = changed;
        for (int shift = -3; shift <= 3; shift++) {
            if (shift == 0) continue;
            int n = shift > 0 ? shift : -shift;
            // The first column from which on the row matches the shown one moved by shift.
            int start = cols;
            for (int x = cols - 1; x >= 0; x--) {
                int from = x + shift;
                if (from >= cols) continue;  // cells that come in at the right end
                if (from < 0 || !looksSame(grid.at(x, y), shown.at(from, y))) break;
                start = x;
            }
            if (shift < 0) start = std::max(start, n);
            if (start >= cols - n) continue;
            long left = 0;
            for (int x = 0; x < cols; x++) {
                bool moved = x >= start && x + shift < cols && (shift > 0 || x >= n);
                if (!moved && !looksSame(grid.at(x, y), shown.at(x, y))) left++;
            }
            left += n + 6;  // the cells that come in, and the sequence itself
            if (left < best_left) {
                best_left = left;
                best_shift = shift;
                best_start = start;
            }
        }
        if (best_shift == 0) continue;
        int n = best_shift > 0 ? best_shift : -best_shift;
        if (best_shift > 0) {
            // Content moved left by n: delete n characters where it now starts.
            appendMove(out, grid, best_start, y);
            out += "\x1b[" + std::to_string(n) + 'P';
            for (int x = best_start; x < cols; x++) {
                if (x + n < cols)
                    shown.at(x, y) = shown.at(x + n, y);
                else
                    forget(shown.at(x, y));
            }
        } else {
            // Content moved right by n: insert n blanks where the moved part starts.
            int at = best_start - n;
            appendMove(out, grid, at, y);
            out += "\x1b[" + std::to_string(n) + '@';
            for (int x = cols - 1; x >= at; x--) {
                if (x - n >= at)
                    shown.at(x, y) = shown.at(x - n, y);
                else
                    forget(shown.at(x, y));
            }
        }
    }
}

bool TerminalDisplay::plainRow(const Console &grid, int y, int cols) const {
    for (int x = 0; x < cols; x++) {
        if (grid.at(x, y).ch == WIDE_CHARACTER_TAIL || shown.at(x, y).ch == WIDE_CHARACTER_TAIL) return false;
    }
    return true;
}

bool TerminalDisplay::rowsLookSame(const Console &grid, int y, int shown_y, int cols) const {
    for (int x = 0; x < cols; x++) {
        if (!looksSame(grid.at(x, y), shown.at(x, shown_y))) return false;
    }
    return true;
}

long TerminalDisplay::differingCells(const Console &grid, int y, int cols) const {
    long n = 0;
    for (int x = 0; x < cols; x++) n += !looksSame(grid.at(x, y), shown.at(x, y));
    return n;
}

void TerminalDisplay::writeChanges(std::string &out, const Console &grid, int cols, int rows) {
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < cols; x++) {
            const Cell &cell = grid.at(x, y);
            // Written with the wide character on its left.
            if (cell.ch == WIDE_CHARACTER_TAIL) continue;
            bool wide = x + 1 < cols && grid.at(x + 1, y).ch == WIDE_CHARACTER_TAIL;
            Cell &old = shown.at(x, y);
            // A wide character's second cell changes when what was there before goes.
            if (looksSame(cell, old) && (!wide || looksSame(grid.at(x + 1, y), shown.at(x + 1, y)))) continue;
            if (x != cursor_x || y != cursor_y) appendMove(out, grid, x, y);
            char32_t ch = printable(cell.ch);
            appendColors(out, cell, ch == U' ');
            appendUtf8(out, ch);
            old = cell;
            old.fg = current_fg;
            if (wide) shown.at(x + 1, y) = grid.at(x + 1, y);
            // After anything beyond ASCII the terminal's idea of its width may differ: move explicitly.
            // Without line wrap the cursor stays in the last column, where terminals differ.
            cursor_x = ch < 0x80 && x + left + 1 < term_cols ? x + 1 : -1;
            cursor_y = y;
        }
    }
}

size_t TerminalDisplay::resendCost(const Console &grid, int from_x, int to_x, int y) const {
    // Cells already right can be written again instead of moving over them, when they need no
    // colour change and are plain ASCII (one byte, one column).
    if (!colors_known) return SIZE_MAX;
    size_t bytes = 0;
    for (int x = from_x; x < to_x; x++) {
        const Cell &cell = grid.at(x, y);
        char32_t ch = printable(cell.ch);
        if (cell.ch == WIDE_CHARACTER_TAIL || ch >= 0x80 || !looksSame(cell, shown.at(x, y)) || cell.bg != current_bg)
            return SIZE_MAX;
        if (ch != U' ' && cell.fg != current_fg) return SIZE_MAX;
        bytes++;
    }
    return bytes;
}

void TerminalDisplay::appendMove(std::string &out, const Console &grid, int x, int y) {
    // Every way the terminal's cursor can get there, the shortest taken.
    const int tx = x + left, ty = y + top;
    std::string best = "\x1b[" + std::to_string(ty + 1) + (tx == 0 ? "" : ";" + std::to_string(tx + 1)) + "H";
    std::string resend;
    auto consider = [&](const std::string &way) {
        if (way.size() < best.size()) best = way;
    };
    // Along a row from a known column: forward by count, to a column, back, or written over.
    auto along = [&](int from_x, const std::string &before) {
        if (from_x == x) {
            consider(before);
            return;
        }
        if (x > from_x) {
            int n = x - from_x;
            consider(before + (n == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(n) + "C"));
            size_t cost = resendCost(grid, from_x, x, y);
            if (cost != SIZE_MAX && before.size() + cost < best.size()) {
                std::string way = before;
                for (int i = from_x; i < x; i++) way += static_cast<char>(printable(grid.at(i, y).ch));
                consider(way);
            }
        } else {
            int n = from_x - x;
            consider(before + (n == 1 ? std::string("\x1b[D") : "\x1b[" + std::to_string(n) + "D"));
        }
        consider(before + "\x1b[" + std::to_string(tx + 1) + "G");
    };
    if (cursor_y >= 0 && cursor_x >= 0) {
        if (y == cursor_y) along(cursor_x, "");
        // A line feed keeps the column and a carriage return goes to the first; the output is raw,
        // so neither adds the other.
        if (y == cursor_y + 1) {
            along(cursor_x, "\n");
            if (left == 0) along(0, "\r\n");
        }
    }
    // A carriage return goes to the terminal's first column, the game's only when not centred.
    if (cursor_y >= 0 && y == cursor_y && left == 0) along(0, "\r");
    out += best;
    cursor_x = x;
    cursor_y = y;
}

bool TerminalDisplay::writeUnsent() {
    for (;;) {
        if (unsent_head.empty()) {
            if (unsent_next.empty()) break;
            unsent_head.swap(unsent_next);
        }
        ssize_t wrote = write(fd, unsent_head.data(), unsent_head.size());
        if (wrote > 0) {
            unsent_head.erase(0, static_cast<size_t>(wrote));
            continue;
        }
        if (wrote < 0 && errno == EINTR) continue;
        // A terminal that reads slowly: the rest goes out at later steps, never holding up the loop.
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // Once, not every frame, while the terminal stays gone.
        if (!write_failing) {
            LogManager::getInstance().writeLog(
                "TerminalDisplay::present(): Error! writing the frame failed.");
        }
        write_failing = true;
        unsent_head.clear();
        unsent_next.clear();
        return false;
    }
    write_failing = false;
    return true;
}

long TerminalDisplay::getUnsent() const { return static_cast<long>(unsent_head.size() + unsent_next.size()); }

}  // namespace zk
