#include "Console.h"

#include "DisplayWidth.h"
#include "LogManager.h"
#include "Markup.h"
#include "Utf8.h"

#include <algorithm>  // std::fill, std::max, std::min
#include <climits>    // INT_MAX, INT_MIN
#include <cmath>      // std::isnan, std::llround, std::lround

namespace zk {

namespace {

// The lines of each frame style: horizontal, vertical, then the corners top-left, top-right,
// bottom-left, bottom-right.
const char32_t FRAME_LINES[][6] = {
    {U'\u2500', U'\u2502', U'\u250C', U'\u2510', U'\u2514', U'\u2518'},  // single
    {U'\u2550', U'\u2551', U'\u2554', U'\u2557', U'\u255A', U'\u255D'},  // double
    {U'\u2501', U'\u2503', U'\u250F', U'\u2513', U'\u2517', U'\u251B'},  // heavy
    {U'\u2500', U'\u2502', U'\u256D', U'\u256E', U'\u2570', U'\u256F'},  // rounded
    {U'-', U'|', U'+', U'+', U'+', U'+'},                                // ASCII
};

int columnsOf(char32_t ch) { return std::max(0, displayWidth(ch)); }

// One wrapped line: the positions in the text of the characters it shows.
using WrappedLine = std::vector<size_t>;

// The lines the paragraph text[begin, finish) (no newlines) wraps to at width cells: words are kept
// whole where they fit, runs of spaces between them become one (the run's first), and a word longer
// than a line is cut where the line ends. Each character is measured once, so the time grows with
// the text's length alone.
void wrapParagraph(const std::u32string &text, size_t begin, size_t finish, int width,
                   std::vector<WrappedLine> &lines) {
    WrappedLine line;
    long long line_columns = 0;
    bool any = false;
    size_t pos = begin;
    while (pos < finish) {
        if (text[pos] == U' ') {
            pos++;
            continue;
        }
        size_t end = pos;
        while (end < finish && text[end] != U' ') end++;
        long long word_columns = 0;
        for (size_t i = pos; i < end; i++) word_columns += columnsOf(text[i]);
        any = true;
        if (!line.empty() && line_columns + 1 + word_columns <= width) {
            // A word on a line with others came after spaces: the one before it joins them.
            line.push_back(pos - 1);
            for (size_t i = pos; i < end; i++) line.push_back(i);
            line_columns += 1 + word_columns;
            pos = end;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
            line_columns = 0;
        }
        // A word longer than the line: as much as fits on each line (at least one character, so
        // that the loop ends), the rest starting the next.
        while (word_columns > width) {
            size_t cut = pos;
            int columns = 0;
            while (cut < end && columns + columnsOf(text[cut]) <= width) {
                columns += columnsOf(text[cut]);
                cut++;
            }
            if (cut == pos) {
                columns = columnsOf(text[cut]);
                cut++;
            }
            WrappedLine piece;
            for (size_t i = pos; i < cut; i++) piece.push_back(i);
            lines.push_back(piece);
            word_columns -= columns;
            pos = cut;
        }
        for (size_t i = pos; i < end; i++) line.push_back(i);
        line_columns = word_columns;
        pos = end;
    }
    // An empty paragraph (two newlines in a row) still takes its line.
    if (!line.empty() || !any) lines.push_back(line);
}

std::vector<WrappedLine> wrapText(const std::u32string &text, int width) {
    std::vector<WrappedLine> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        wrapParagraph(text, start, end, width, lines);
        start = end + 1;
    }
    return lines;
}

// Where a line of `columns` cells starts when placed by just around x (print) or inside a
// rectangle from x, `room` cells wide (room >= 0).
long long lineStart(long long x, long long columns, Justification just, long long room = -1) {
    if (room >= 0) {
        long long spare = std::max(0LL, room - columns);
        if (just == CENTER_JUSTIFIED) return x + spare / 2;
        if (just == RIGHT_JUSTIFIED) return x + spare;
        return x;
    }
    if (just == CENTER_JUSTIFIED) return x - columns / 2;
    if (just == RIGHT_JUSTIFIED) return x - columns;
    return x;
}

unsigned char mix(unsigned char from, unsigned char to, float alpha) {
    return static_cast<unsigned char>(std::lround(from + (to - from) * alpha));
}

Rgb mix(Rgb from, Rgb to, float alpha) {
    return Rgb{mix(from.r, to.r, alpha), mix(from.g, to.g, alpha), mix(from.b, to.b, alpha)};
}

}  // namespace

Console::Console()
    : width(0), height(0), has_key_color(false), key_color(), outside(), warned_outside(false) {}

Console::Console(int width, int height) : Console() { resize(width, height); }

int Console::resize(int new_width, int new_height) {
    long long w = new_width > 0 ? new_width : 0;
    long long h = new_height > 0 ? new_height : 0;
    if (w * h > MAX_CELLS) {
        LogManager::getInstance().writeLog("Console::resize(): Error! %d x %d cells is more than %lld",
                                           new_width, new_height, MAX_CELLS);
        w = h = 0;
        width = height = 0;
        cells.clear();
        return -1;
    }
    // An empty row or column makes the whole console empty, so that width * height stays the cell count.
    if (w == 0 || h == 0) w = h = 0;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    cells.assign(static_cast<size_t>(w * h), Cell());
    return 0;
}

void Console::clear(Rgb background) {
    Cell blank;
    blank.bg = background;
    std::fill(cells.begin(), cells.end(), blank);
}

int Console::getWidth() const { return width; }

int Console::getHeight() const { return height; }

bool Console::contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

const Cell &Console::at(int x, int y) const {
    if (contains(x, y)) return cell(x, y);
    return outsideCell(x, y);
}

Cell &Console::at(int x, int y) {
    if (contains(x, y)) return cell(x, y);
    return outsideCell(x, y);
}

Cell &Console::outsideCell(int x, int y) const {
    // Once per console: a loop that reads past the edge every frame would fill the log.
    if (!warned_outside) {
        LogManager::getInstance().writeLog(
            "Console::at(): Warning! (%d, %d) is outside the %d x %d console: a blank cell of none given.", x,
            y, width, height);
        warned_outside = true;
    }
    // Blank again every time: what a caller wrote into it last time must not show up later.
    outside = Cell();
    return outside;
}

bool Console::set(int x, int y, const Cell &new_cell) {
    if (!contains(x, y)) return false;
    clearWideCharacterAt(x, y);
    cell(x, y) = new_cell;
    return true;
}

void Console::clearWideCharacterAt(int x, int y) {
    // A wide character takes its cell and the blank after it: writing over either half leaves
    // neither half of it, as a terminal does.
    Cell &here = cell(x, y);
    if (displayWidth(here.ch) == 2 && x + 1 < width) cell(x + 1, y).ch = U' ';
    if (x > 0 && displayWidth(cell(x - 1, y).ch) == 2) cell(x - 1, y).ch = U' ';
}

void Console::put(int x, int y, char32_t ch, Rgb fg, Rgb bg) { set(x, y, Cell{ch, fg, bg}); }

int Console::print(int x, int y, const std::string &utf8, Rgb fg) {
    return printStyled(x, y, plainText(utf8, fg, Rgb{}), LEFT_JUSTIFIED, false);
}

int Console::print(int x, int y, const std::string &utf8, Rgb fg, Rgb bg, Justification just) {
    return printStyled(x, y, parseMarkup(utf8, fg, bg), just, true);
}

int Console::printStyled(int x, int y, const StyledText &styled, Justification just, bool with_bg) {
    const std::u32string &text = styled.text;
    int written = 0;
    // Counted in wide integers: a position near the int range's end must not wrap round.
    long long row = y;
    size_t line_start = 0;
    while (line_start <= text.size() && row < height) {
        size_t line_end = text.find(U'\n', line_start);
        if (line_end == std::u32string::npos) line_end = text.size();
        if (row >= 0) {
            long long columns = 0;
            if (just == CENTER_JUSTIFIED || just == RIGHT_JUSTIFIED) {
                for (size_t i = line_start; i < line_end; i++) columns += columnsOf(text[i]);
            }
            long long column = lineStart(x, columns, just);
            for (size_t i = line_start; i < line_end && column < width; i++) {
                int cols = columnsOf(text[i]);
                if (column + cols > 0)
                    written += putText(static_cast<int>(column), static_cast<int>(row), text[i], styled.fg[i],
                                       with_bg ? &styled.bg[i] : nullptr);
                column += cols;
            }
        }
        line_start = line_end + 1;
        row++;
    }
    return written;
}

int Console::putText(int x, int y, char32_t ch, Rgb fg, const Rgb *p_bg) {
    int columns = displayWidth(ch);
    if (columns <= 0) return 0;
    int written = 0;
    // The characters this one lands on go whole, before any of its own cells is written.
    if (contains(x, y)) clearWideCharacterAt(x, y);
    if (columns == 2 && contains(x + 1, y)) clearWideCharacterAt(x + 1, y);
    for (int i = 0; i < columns; i++) {
        if (!contains(x + i, y)) continue;
        Cell &target = cell(x + i, y);
        // The second cell of a wide character is covered by it: a blank in the same colours.
        target.ch = i == 0 ? ch : U' ';
        target.fg = fg;
        if (p_bg) target.bg = *p_bg;
        written++;
    }
    return written;
}

int Console::printRect(int x, int y, int rect_width, int rect_height, const std::string &utf8, Rgb fg) {
    if (rect_width <= 0 || utf8.empty()) return 0;
    return printRectStyled(x, y, rect_width, rect_height, plainText(utf8, fg, Rgb{}), LEFT_JUSTIFIED, false);
}

int Console::printRect(int x, int y, int rect_width, int rect_height, const std::string &utf8, Rgb fg, Rgb bg,
                       Justification just) {
    if (rect_width <= 0 || utf8.empty()) return 0;
    return printRectStyled(x, y, rect_width, rect_height, parseMarkup(utf8, fg, bg), just, true);
}

int Console::getHeightRect(int rect_width, const std::string &utf8) const {
    if (rect_width <= 0 || utf8.empty()) return 0;
    return static_cast<int>(wrapText(parseMarkup(utf8, Rgb{}, Rgb{}).text, rect_width).size());
}

int Console::printRectStyled(int x, int y, int rect_width, int rect_height, const StyledText &styled,
                             Justification just, bool with_bg) {
    std::vector<WrappedLine> lines = wrapText(styled.text, rect_width);
    for (size_t i = 0; i < lines.size() && static_cast<long long>(i) < rect_height; i++) {
        long long row = static_cast<long long>(y) + static_cast<long long>(i);
        if (row < 0) continue;
        if (row >= height) break;
        long long columns = 0;
        for (size_t index : lines[i]) columns += columnsOf(styled.text[index]);
        long long column = lineStart(x, columns, just, rect_width);
        for (size_t index : lines[i]) {
            if (column >= width) break;
            int cols = columnsOf(styled.text[index]);
            if (column + cols > 0)
                putText(static_cast<int>(column), static_cast<int>(row), styled.text[index], styled.fg[index],
                        with_bg ? &styled.bg[index] : nullptr);
            column += cols;
        }
    }
    return static_cast<int>(lines.size());
}

void Console::putFrameCell(long long x, long long y, char32_t ch, Rgb fg, const Rgb *p_bg) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    clearWideCharacterAt(static_cast<int>(x), static_cast<int>(y));
    Cell &target = cell(static_cast<int>(x), static_cast<int>(y));
    target.ch = ch;
    target.fg = fg;
    if (p_bg) target.bg = *p_bg;
}

void Console::drawFrame(int x, int y, int frame_width, int frame_height, const std::string &title, Rgb fg) {
    if (frame_width < 2 || frame_height < 2) return;
    // In wide integers and clipped to the console: a frame reaching far past it costs what the
    // console's own size costs.
    const long long left = x, top = y;
    const long long right = left + frame_width - 1, bottom = top + frame_height - 1;
    const char32_t *lines = FRAME_LINES[0];
    for (long long cx = std::max(left + 1, 0LL); cx < std::min(right, static_cast<long long>(width)); cx++) {
        putFrameCell(cx, top, lines[0], fg, nullptr);
        putFrameCell(cx, bottom, lines[0], fg, nullptr);
    }
    for (long long cy = std::max(top + 1, 0LL); cy < std::min(bottom, static_cast<long long>(height)); cy++) {
        putFrameCell(left, cy, lines[1], fg, nullptr);
        putFrameCell(right, cy, lines[1], fg, nullptr);
    }
    putFrameCell(left, top, lines[2], fg, nullptr);
    putFrameCell(right, top, lines[3], fg, nullptr);
    putFrameCell(left, bottom, lines[4], fg, nullptr);
    putFrameCell(right, bottom, lines[5], fg, nullptr);
    if (title.empty() || top < 0 || top >= height) return;
    // The title between spaces, cut to the cells between the corners; a wide character takes two.
    const long long room = frame_width - 2LL;
    std::u32string label;
    long long label_columns = 0;
    for (char32_t ch : U" " + decodeUtf8(title) + U" ") {
        int columns = columnsOf(ch);
        if (label_columns + columns > room) break;
        label += ch;
        label_columns += columns;
    }
    long long column = left + 1 + (room - label_columns) / 2;
    for (char32_t ch : label) {
        if (column >= width) break;
        int columns = columnsOf(ch);
        if (column + columns > 0) putText(static_cast<int>(column), static_cast<int>(top), ch, fg);
        column += columns;
    }
}

void Console::drawFrame(int x, int y, int frame_width, int frame_height, const std::string &title, Rgb fg,
                        Rgb bg, FrameStyle style, bool clear_inside, Justification title_just) {
    if (frame_width < 2 || frame_height < 2) return;
    int style_index = static_cast<int>(style);
    if (style_index < 0 || style_index > static_cast<int>(FrameStyle::ASCII)) {
        LogManager::getInstance().writeLog(
            "Console::drawFrame(): Warning! frame style %d unknown: drawn single.", style_index);
        style_index = 0;
    }
    const char32_t *lines = FRAME_LINES[style_index];
    const long long left = x, top = y;
    const long long right = left + frame_width - 1, bottom = top + frame_height - 1;
    if (clear_inside && frame_width > 2 && frame_height > 2) {
        // fill clips in wide integers itself; the inside's size fits an int as the frame's does.
        fill(static_cast<int>(std::max<long long>(left + 1, INT_MIN)),
             static_cast<int>(std::max<long long>(top + 1, INT_MIN)), frame_width - 2, frame_height - 2, U' ',
             fg, bg);
    }
    for (long long cx = std::max(left + 1, 0LL); cx < std::min(right, static_cast<long long>(width)); cx++) {
        putFrameCell(cx, top, lines[0], fg, &bg);
        putFrameCell(cx, bottom, lines[0], fg, &bg);
    }
    for (long long cy = std::max(top + 1, 0LL); cy < std::min(bottom, static_cast<long long>(height)); cy++) {
        putFrameCell(left, cy, lines[1], fg, &bg);
        putFrameCell(right, cy, lines[1], fg, &bg);
    }
    putFrameCell(left, top, lines[2], fg, &bg);
    putFrameCell(right, top, lines[3], fg, &bg);
    putFrameCell(left, bottom, lines[4], fg, &bg);
    putFrameCell(right, bottom, lines[5], fg, &bg);
    if (title.empty() || top < 0 || top >= height) return;
    // The title between spaces, cut to the cells between the corners; a wide character takes two.
    StyledText styled = parseMarkup(title, fg, bg);
    const long long room = frame_width - 2LL;
    StyledText label;
    long long label_columns = 0;
    auto take = [&](char32_t ch, Rgb ch_fg, Rgb ch_bg) {
        int columns = columnsOf(ch);
        if (label_columns + columns > room) return false;
        label.text += ch;
        label.fg.push_back(ch_fg);
        label.bg.push_back(ch_bg);
        label_columns += columns;
        return true;
    };
    bool whole = take(U' ', fg, bg);
    for (size_t i = 0; whole && i < styled.text.size(); i++)
        whole = take(styled.text[i], styled.fg[i], styled.bg[i]);
    if (whole) take(U' ', fg, bg);
    long long column = lineStart(left + 1, label_columns, title_just, room);
    for (size_t i = 0; i < label.text.size(); i++) {
        if (column >= width) break;
        int columns = columnsOf(label.text[i]);
        if (column + columns > 0)
            putText(static_cast<int>(column), static_cast<int>(top), label.text[i], label.fg[i],
                    &label.bg[i]);
        column += columns;
    }
}

void Console::drawBar(int x, int y, int bar_width, float fraction, Rgb filled, Rgb empty,
                      const std::string &label, Rgb label_fg) {
    if (bar_width <= 0) return;
    if (std::isnan(fraction)) {
        LogManager::getInstance().writeLog(
            "Console::drawBar(): Warning! the fraction is not a number: drawn empty.");
        fraction = 0;
    }
    fraction = std::min(1.0f, std::max(0.0f, fraction));
    long long full = std::llround(static_cast<double>(fraction) * bar_width);
    fill(x, y, static_cast<int>(full), 1, U' ', label_fg, filled);
    long long rest_x = static_cast<long long>(x) + full;
    if (rest_x <= INT_MAX)
        fill(static_cast<int>(rest_x), y, static_cast<int>(bar_width - full), 1, U' ', label_fg, empty);
    if (label.empty()) return;
    // The label keeps the bar's backgrounds: where it crosses the filled end, the fill shows behind it.
    StyledText styled = parseMarkup(label, label_fg, Rgb{});
    long long columns = 0;
    for (char32_t ch : styled.text) columns += columnsOf(ch);
    // Cut to the bar: a label longer than it must not spill past its end.
    long long column = lineStart(x, columns, CENTER_JUSTIFIED, bar_width);
    const long long bar_end = static_cast<long long>(x) + bar_width;
    for (size_t i = 0; i < styled.text.size(); i++) {
        int cols = columnsOf(styled.text[i]);
        if (column + cols > bar_end || column >= width) break;
        if (column + cols > 0) putText(static_cast<int>(column), y, styled.text[i], styled.fg[i]);
        column += cols;
    }
}

void Console::fill(int x, int y, int fill_width, int fill_height, char32_t ch, Rgb fg, Rgb bg) {
    // Clip first, in wide integers, so that huge rectangles cost nothing and never overflow.
    long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
    long long x1 = std::min<long long>(static_cast<long long>(x) + fill_width, width);
    long long y1 = std::min<long long>(static_cast<long long>(y) + fill_height, height);
    for (long long cy = y0; cy < y1 && x0 < x1; cy++) {
        // A wide character reaching in from either side goes whole.
        clearWideCharacterAt(static_cast<int>(x0), static_cast<int>(cy));
        clearWideCharacterAt(static_cast<int>(x1 - 1), static_cast<int>(cy));
        for (long long cx = x0; cx < x1; cx++)
            cell(static_cast<int>(cx), static_cast<int>(cy)) = Cell{ch, fg, bg};
    }
}

void Console::blit(const Console &source, int x, int y) {
    blit(source, 0, 0, source.width, source.height, x, y, 1.0f, 1.0f);
}

void Console::blit(const Console &source, int source_x, int source_y, int source_width, int source_height,
                   int x, int y, float fg_alpha, float bg_alpha) {
    if (std::isnan(fg_alpha) || std::isnan(bg_alpha)) {
        LogManager::getInstance().writeLog(
            "Console::blit(): Error! an alpha is not a number: nothing copied.");
        return;
    }
    if (&source == this) {
        // Copying a console onto itself at an offset would read cells already overwritten.
        Console copy(source);
        blit(copy, source_x, source_y, source_width, source_height, x, y, fg_alpha, bg_alpha);
        return;
    }
    fg_alpha = std::min(1.0f, std::max(0.0f, fg_alpha));
    bg_alpha = std::min(1.0f, std::max(0.0f, bg_alpha));
    const bool opaque = fg_alpha >= 1.0f && bg_alpha >= 1.0f;
    // The source rectangle clipped to the source, then where it lands clipped to this console, all
    // in wide integers.
    long long rx0 = std::max<long long>(source_x, 0), ry0 = std::max<long long>(source_y, 0);
    long long rx1 =
        std::min<long long>(static_cast<long long>(source_x) + std::max(0, source_width), source.width);
    long long ry1 =
        std::min<long long>(static_cast<long long>(source_y) + std::max(0, source_height), source.height);
    // dx, dy: from a source cell to the cell it lands on.
    const long long dx = static_cast<long long>(x) - source_x, dy = static_cast<long long>(y) - source_y;
    long long sx0 = std::max(rx0, -dx), sy0 = std::max(ry0, -dy);
    long long sx1 = std::min(rx1, width - dx), sy1 = std::min(ry1, height - dy);
    for (long long sy = sy0; sy < sy1 && sx0 < sx1; sy++) {
        const int ty = static_cast<int>(sy + dy);
        // A wide character of this console reaching in from either side goes whole; inside, the
        // source's own cells (its wide characters and their tails) are copied as they are.
        if (opaque) {
            clearWideCharacterAt(static_cast<int>(sx0 + dx), ty);
            clearWideCharacterAt(static_cast<int>(sx1 - 1 + dx), ty);
        }
        for (long long sx = sx0; sx < sx1; sx++) {
            Cell from = source.cell(static_cast<int>(sx), static_cast<int>(sy));
            if (source.has_key_color && from.bg == source.key_color) continue;
            // A wide character whose right half the rectangle cuts off would cover a cell outside it.
            if (displayWidth(from.ch) == 2 && sx + 1 >= rx1 && rx1 < source.width) from.ch = U' ';
            const int tx = static_cast<int>(sx + dx);
            if (opaque) {
                cell(tx, ty) = from;
                continue;
            }
            Cell &to = cell(tx, ty);
            Rgb bg = mix(to.bg, from.bg, bg_alpha);
            // A character at no opacity is none: what is here shows as under a blank.
            if (from.ch == U' ' || fg_alpha <= 0.0f) {
                to.fg = mix(to.fg, from.bg, bg_alpha);
            } else {
                if (displayWidth(from.ch) == 2 || displayWidth(to.ch) == 2) clearWideCharacterAt(tx, ty);
                to.ch = from.ch;
                to.fg = mix(bg, from.fg, fg_alpha);
            }
            to.bg = bg;
        }
    }
}

void Console::setKeyColor(Rgb color) {
    has_key_color = true;
    key_color = color;
}

void Console::clearKeyColor() { has_key_color = false; }

bool Console::hasKeyColor() const { return has_key_color; }

Rgb Console::getKeyColor() const { return key_color; }

std::vector<Cell> Console::shownRow(int y) const {
    std::vector<Cell> row;
    if (y < 0 || y >= height) return row;
    row.reserve(static_cast<size_t>(width));
    for (int x = 0; x < width; x++) {
        Cell shown = cell(x, y);
        int columns = displayWidth(shown.ch);
        // Drawn alone, a combining mark would land on the cell before and a bidirectional control
        // would reorder the line; a wide character in the last column would not fit.
        if (columns <= 0 || (columns == 2 && x + 1 == width)) shown.ch = U' ';
        row.push_back(shown);
        if (columns == 2 && x + 1 < width) {
            shown.ch = WIDE_CHARACTER_TAIL;
            row.push_back(shown);
            x++;
        }
    }
    return row;
}

std::string Console::rowText(int y) const {
    std::string text;
    for (const Cell &cell : shownRow(y)) {
        if (cell.ch != WIDE_CHARACTER_TAIL) appendUtf8(text, cell.ch);
    }
    return text;
}

std::string Console::text() const {
    std::string all;
    for (int y = 0; y < height; y++) {
        all += rowText(y);
        all += '\n';
    }
    return all;
}

bool Console::operator==(const Console &other) const {
    return width == other.width && height == other.height && cells == other.cells;
}

}  // namespace zk
