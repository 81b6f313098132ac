/*
 * Interprets a stream of terminal output and keeps the screen it would produce. feed gathers bytes
 * until a control, an escape sequence or a UTF-8 character is whole, then acts on it directly or
 * passes it to print or csi, which hands colour sequences to sgr. They share the cursor, the
 * scroll region and the current colours, so the effect of a sequence depends on the bytes before
 * it and the stream must be fed in order, though it may be cut anywhere. differences compares the
 * resulting cells with a frame.
 */
#include "TerminalModel.h"

#include "DisplayWidth.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace zktest {

namespace {

// Bit 0 of the index is red, bit 1 green and bit 2 blue: 3 is red and green, hence yellow.
const zk::Rgb BASIC[8] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                          {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Empty parts count as 0, and getline yields no part after a final semicolon, so that one is added
// by hand: "5;" gives 5, 0. An empty string gives an empty list, leaving the default to the
// caller.
std::vector<int> numbers(const std::string &params) {
    std::vector<int> out;
    std::string part;
    std::stringstream in(params);
    while (std::getline(in, part, ';')) out.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
    if (!params.empty() && params.back() == ';') out.push_back(0);
    return out;
}

// A missing parameter and an explicit 0 both take the fallback, so "CSI 0 C" moves one column just
// as "CSI C" does.
int param(const std::vector<int> &p, size_t i, int fallback) {
    return i < p.size() && p[i] != 0 ? p[i] : fallback;
}

}  // namespace

// index must lie in 0 to 255. From 16 on comes a 6 x 6 x 6 cube, red changing slowest: 208 gives i
// = 192, steps 5, 2 and 0, so (255, 135, 0). The last 24 are greys from 8 to 238.
zk::Rgb xtermColor(int index) {
    if (index < 8) return BASIC[index];
    if (index < 16) return BASIC[index - 8];
    if (index < 232) {
        static const int levels[6] = {0, 95, 135, 175, 215, 255};
        int i = index - 16;
        return zk::Rgb{static_cast<unsigned char>(levels[i / 36]),
                       static_cast<unsigned char>(levels[(i / 6) % 6]),
                       static_cast<unsigned char>(levels[i % 6])};
    }
    unsigned char level = static_cast<unsigned char>(8 + 10 * (index - 232));
    return zk::Rgb{level, level, level};
}

// The scroll region is held as two 0-based rows, both inclusive, and starts as the whole screen.
TerminalModel::TerminalModel(int cols, int rows)
    : screen(cols, rows), cols(cols), rows(rows), region_top(0), region_bottom(rows - 1) {}

void TerminalModel::clearCell(int x, int y) {
    if (screen.contains(x, y)) screen.at(x, y) = zk::Cell{U' ', fg, bg};
}

void TerminalModel::print(char32_t ch) {
    // A wide character takes its cell and the next, whose cell holds 0; one that does not fit in the
    // last column is not shown.
    bool wide = zk::displayWidth(ch) == 2;
    // Nothing changes here, not even the cursor.
    if (wide && cursor_x >= cols - 1) return;
    if (screen.contains(cursor_x, cursor_y)) screen.at(cursor_x, cursor_y) = zk::Cell{ch, fg, bg};
    // The cursor moves once here and once below: from column 10 to 12, but from 78 of 80 only to
    // 79.
    if (wide) {
        screen.at(cursor_x + 1, cursor_y) = zk::Cell{0, fg, bg};
        cursor_x++;
    }
    // Without line wrap the cursor stays in the last column.
    if (cursor_x < cols - 1) cursor_x++;
}

// Copies in place, so it runs from the top and reads each row before overwriting it. With rows 0
// to 4 and n = 2, rows 0 to 2 take 2 to 4, and 3 and 4 are cleared; an n beyond the region's
// height clears it all.
void TerminalModel::scrollUp(int top, int bottom, int n) {
    for (int y = top; y <= bottom; y++) {
        for (int x = 0; x < cols; x++) {
            if (y + n <= bottom)
                screen.at(x, y) = screen.at(x, y + n);
            else
                clearCell(x, y);
        }
    }
}

// Runs from the bottom for the same reason: going down with n = 1 would spread the top row over
// the whole region.
void TerminalModel::scrollDown(int top, int bottom, int n) {
    for (int y = bottom; y >= top; y--) {
        for (int x = 0; x < cols; x++) {
            if (y - n >= top)
                screen.at(x, y) = screen.at(x, y - n);
            else
                clearCell(x, y);
        }
    }
}

void TerminalModel::sgr(const std::string &params) {
    std::vector<int> p = numbers(params);
    // A sequence without parameters is a full reset.
    if (p.empty()) p.push_back(0);
    for (size_t i = 0; i < p.size(); i++) {
        int v = p[i];
        if (v == 0) {
            fg = zk::Rgb{255, 255, 255};
            bg = zk::Rgb{0, 0, 0};
        } else if (v >= 30 && v <= 37) {
            fg = BASIC[v - 30];
        } else if (v >= 40 && v <= 47) {
            bg = BASIC[v - 40];
        } else if ((v == 38 || v == 48) && i + 1 < p.size()) {
            zk::Rgb c;
            // i is moved past the colour's own parameters, or they would be read as codes: in
            // "38;5;208;44" the loop goes on at 44, a blue background.
            if (p[i + 1] == 5 && i + 2 < p.size()) {
                c = xtermColor(p[i + 2]);
                i += 2;
            } else if (p[i + 1] == 2 && i + 4 < p.size()) {
                c = zk::Rgb{static_cast<unsigned char>(p[i + 2]), static_cast<unsigned char>(p[i + 3]),
                            static_cast<unsigned char>(p[i + 4])};
                i += 4;
            } else {
                // How many of the following numbers belong to this colour is unknown, so the rest
                // is given up rather than misread.
                unknown += "SGR " + params + "\n";
                return;
            }
            (v == 38 ? fg : bg) = c;
        } else if (v == 7 || v == 27 || v == 39 || v == 49) {
            // Reverse video (the notice) and default colours are not modelled beyond their resets.
            if (v == 39) fg = zk::Rgb{255, 255, 255};
            if (v == 49) bg = zk::Rgb{0, 0, 0};
        } else {
            unknown += "SGR " + params + "\n";
        }
    }
}

void TerminalModel::csi(char final, const std::string &params) {
    if (!params.empty() && params[0] == '?') return;  // modes: nothing on the screen
    std::vector<int> p = numbers(params);
    switch (final) {
        case 'H':
        case 'f':
            // Positions arrive 1-based, row first: "4;6" puts the cursor at row 3, column 5, and
            // no parameters at the top left.
            cursor_y = std::min(rows - 1, param(p, 0, 1) - 1);
            cursor_x = std::min(cols - 1, param(p, 1, 1) - 1);
            break;
        case 'G': cursor_x = std::min(cols - 1, param(p, 0, 1) - 1); break;
        case 'd': cursor_y = std::min(rows - 1, param(p, 0, 1) - 1); break;
        case 'C': cursor_x = std::min(cols - 1, cursor_x + param(p, 0, 1)); break;
        case 'D': cursor_x = std::max(0, cursor_x - param(p, 0, 1)); break;
        case 'A': cursor_y = std::max(0, cursor_y - param(p, 0, 1)); break;
        case 'B': cursor_y = std::min(rows - 1, cursor_y + param(p, 0, 1)); break;
        case 'm': sgr(params); break;
        case 'J':
            // The fallback is 0 because a missing parameter means a different erase, not the whole
            // screen. The cursor stays where it is.
            if (param(p, 0, 0) == 2) {
                for (int y = 0; y < rows; y++)
                    for (int x = 0; x < cols; x++) clearCell(x, y);
            } else {
                unknown += "ED " + params + "\n";
            }
            break;
        case 'K':
            for (int x = cursor_x; x < cols; x++) clearCell(x, cursor_y);
            break;
        case 'X':
            for (int x = cursor_x; x < std::min(cols, cursor_x + param(p, 0, 1)); x++) clearCell(x, cursor_y);
            break;
        // "5;20" makes rows 4 to 19 the region; one that is off the screen or under two rows high
        // becomes the whole screen. The cursor goes home either way, so a position set earlier is
        // lost.
        case 'r':
            region_top = param(p, 0, 1) - 1;
            region_bottom = param(p, 1, rows) - 1;
            if (region_top < 0 || region_bottom >= rows || region_top >= region_bottom) {
                region_top = 0;
                region_bottom = rows - 1;
            }
            cursor_x = cursor_y = 0;
            break;
        case 'S': scrollUp(region_top, region_bottom, param(p, 0, 1)); break;
        case 'L':  // insert lines at the cursor's row, inside the region
            if (cursor_y >= region_top && cursor_y <= region_bottom)
                scrollDown(cursor_y, region_bottom, param(p, 0, 1));
            break;
        case 'M':  // delete lines at the cursor's row, inside the region
            if (cursor_y >= region_top && cursor_y <= region_bottom)
                scrollUp(cursor_y, region_bottom, param(p, 0, 1));
            break;
        case 'T': scrollDown(region_top, region_bottom, param(p, 0, 1)); break;
        // Deletes characters, pulling the rest of the row left: "abcdef" at column 1 with n = 2
        // becomes "adef" and two blanks.
        case 'P': {
            int n = param(p, 0, 1);
            for (int x = cursor_x; x < cols; x++) {
                if (x + n < cols)
                    screen.at(x, cursor_y) = screen.at(x + n, cursor_y);
                else
                    clearCell(x, cursor_y);
            }
            break;
        }
        // Inserts blanks, from the right so that no cell is overwritten before it is copied:
        // "abcdef" in six columns, at column 1 with n = 2, becomes "a  bcd".
        case '@': {
            int n = param(p, 0, 1);
            for (int x = cols - 1; x >= cursor_x; x--) {
                if (x - n >= cursor_x)
                    screen.at(x, cursor_y) = screen.at(x - n, cursor_y);
                else
                    clearCell(x, cursor_y);
            }
            break;
        }
        default: unknown += std::string("CSI ") + params + final + "\n";
    }
}

void TerminalModel::feed(const std::string &bytes) {
    for (char c : bytes) {
        pending += c;
        const std::string &s = pending;
        unsigned char first = static_cast<unsigned char>(s[0]);
        if (first == 0x1b) {
            if (s.size() == 1) continue;
            if (s[1] == '[') {
                unsigned char last = static_cast<unsigned char>(s.back());
                // The size test is needed because '[' itself lies in the range of final bytes and
                // would end the sequence at once.
                if (s.size() > 2 && last >= 0x40 && last <= 0x7e) {
                    csi(static_cast<char>(last), s.substr(2, s.size() - 3));
                    pending.clear();
                }
                continue;
            }
            if (s[1] == 'M') {  // reverse index
                if (cursor_y == region_top)
                    scrollDown(region_top, region_bottom, 1);
                else if (cursor_y > 0)
                    cursor_y--;
            } else {
                unknown += std::string("ESC ") + s[1] + "\n";
            }
            pending.clear();
            continue;
        }
        if (first == '\r') {
            cursor_x = 0;
        } else if (first == '\n') {
            // A line feed keeps the column. Only on the region's last row does it scroll; on the
            // screen's last row below the region it does nothing.
            if (cursor_y == region_bottom)
                scrollUp(region_top, region_bottom, 1);
            else if (cursor_y < rows - 1)
                cursor_y++;
        } else if (first == '\b') {
            if (cursor_x > 0) cursor_x--;
        } else if (first < 0x20 || first == 0x7f) {
            unknown += "control " + std::to_string(first) + "\n";
        } else {
            // The first byte tells the length: 0xC3 needs two bytes, so it waits in pending, even
            // until the next call.
            size_t need = first < 0x80 ? 1 : first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : 2;
            if (s.size() < need) continue;
            size_t pos = 0;
            print(zk::nextUtf8(s, pos));
        }
        pending.clear();
    }
}

std::string TerminalModel::differences(const zk::Console &frame, int cols, int rows, int left,
                                       int top) const {
    std::string out;
    for (int y = 0; y < rows; y++) {
        // As the terminal is to show the row: a wide character over its cell and the next.
        std::vector<zk::Cell> shown = frame.shownRow(y);
        // A wide character cut by the right edge cannot be shown by half, so a blank is expected:
        // with cols 80, a tail in column 80 blanks column 79.
        if (cols < frame.getWidth() && shown[static_cast<size_t>(cols)].ch == zk::WIDE_CHARACTER_TAIL)
            shown[static_cast<size_t>(cols - 1)].ch = U' ';
        for (int x = 0; x < cols; x++) {
            const zk::Cell &want = shown[static_cast<size_t>(x)];
            const zk::Cell &got = screen.at(x + left, y + top);
            // The tail is tested first to keep it out of the rule that other codes below 0x20
            // appear as blanks.
            char32_t ch = want.ch == zk::WIDE_CHARACTER_TAIL ? want.ch : (want.ch < 0x20 ? U' ' : want.ch);
            bool same = got.ch == ch && got.bg == want.bg && (ch == U' ' || got.fg == want.fg);
            // The list stops growing at about 400 characters, so it may not name every differing
            // cell.
            if (!same && out.size() < 400) out += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
        }
    }
    return out;
}

}  // namespace zktest
