#include "Console.h"

#include "DisplayWidth.h"
#include "LogManager.h"
#include "Utf8.h"

#include <algorithm>  // std::fill, std::max, std::min

namespace zk {

namespace {

const char32_t BOX_HORIZONTAL = U'\u2500';
const char32_t BOX_VERTICAL = U'\u2502';
const char32_t BOX_TOP_LEFT = U'\u250C';
const char32_t BOX_TOP_RIGHT = U'\u2510';
const char32_t BOX_BOTTOM_LEFT = U'\u2514';
const char32_t BOX_BOTTOM_RIGHT = U'\u2518';

// The cells a run of text takes, as a terminal shows it.
int widthOf(const std::u32string &text) {
    int columns = 0;
    for (char32_t ch : text) columns += std::max(0, displayWidth(ch));
    return columns;
}

// The lines a paragraph (text without newlines) wraps to at width cells: words are kept whole where
// they fit, runs of spaces between them become one, and a word longer than a line is cut where the
// line ends.
void wrapParagraph(const std::u32string &paragraph, int width, std::vector<std::u32string> &lines) {
    std::u32string line;
    bool any = false;
    size_t pos = 0;
    while (pos < paragraph.size()) {
        if (paragraph[pos] == U' ') {
            pos++;
            continue;
        }
        size_t end = paragraph.find(U' ', pos);
        if (end == std::u32string::npos) end = paragraph.size();
        std::u32string word = paragraph.substr(pos, end - pos);
        pos = end;
        if (!line.empty() && widthOf(line) + 1 + widthOf(word) <= width) {
            line += U' ';
            line += word;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
        while (widthOf(word) > width) {
            // As much of the word as fits, at least one character so that the loop ends.
            size_t cut = 0;
            int columns = 0;
            while (cut < word.size() && columns + std::max(0, displayWidth(word[cut])) <= width) {
                columns += std::max(0, displayWidth(word[cut]));
                cut++;
            }
            if (cut == 0) cut = 1;
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line = word;
        any = true;
    }
    // An empty paragraph (two newlines in a row) still takes its line.
    if (!line.empty() || !any) lines.push_back(line);
}

}  // namespace

Console::Console() : width(0), height(0), has_key_color(false), key_color() {}

Console::Console(int width, int height) : Console() { resize(width, height); }

int Console::resize(int new_width, int new_height) {
    long long w = new_width > 0 ? new_width : 0;
    long long h = new_height > 0 ? new_height : 0;
    if (w * h > MAX_CELLS) {
        LogManager::getInstance().writeLog("Console::resize(): Error! %d x %d cells is more than %lld", new_width,
                                           new_height, MAX_CELLS);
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

const Cell &Console::at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }

Cell &Console::at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }

bool Console::set(int x, int y, const Cell &cell) {
    if (!contains(x, y)) return false;
    at(x, y) = cell;
    return true;
}

void Console::put(int x, int y, char32_t ch, Rgb fg, Rgb bg) { set(x, y, Cell{ch, fg, bg}); }

int Console::print(int x, int y, const std::string &utf8, Rgb fg) {
    int written = 0;
    int column = x;
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t ch = nextUtf8(utf8, pos);
        if (ch == U'\n') {
            column = x;
            y++;
            continue;
        }
        written += putText(column, y, ch, fg);
        column += std::max(0, displayWidth(ch));
    }
    return written;
}

int Console::putText(int x, int y, char32_t ch, Rgb fg) {
    int columns = displayWidth(ch);
    if (columns <= 0) return 0;
    int written = 0;
    for (int i = 0; i < columns; i++) {
        if (!contains(x + i, y)) continue;
        Cell &cell = at(x + i, y);
        // The second cell of a wide character is covered by it: a blank in the same colours.
        cell.ch = i == 0 ? ch : U' ';
        cell.fg = fg;
        written++;
    }
    return written;
}

int Console::printRect(int x, int y, int rect_width, int rect_height, const std::string &utf8, Rgb fg) {
    if (rect_width <= 0 || utf8.empty()) return 0;
    std::u32string text = decodeUtf8(utf8);
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        wrapParagraph(text.substr(start, end - start), rect_width, lines);
        start = end + 1;
    }
    for (size_t i = 0; i < lines.size() && static_cast<int>(i) < rect_height; i++) {
        int row = y + static_cast<int>(i);
        int column = x;
        for (char32_t ch : lines[i]) {
            putText(column, row, ch, fg);
            column += std::max(0, displayWidth(ch));
        }
    }
    return static_cast<int>(lines.size());
}

void Console::drawFrame(int x, int y, int frame_width, int frame_height, const std::string &title, Rgb fg) {
    if (frame_width < 2 || frame_height < 2) return;
    auto mark = [&](int cx, int cy, char32_t ch) {
        if (!contains(cx, cy)) return;
        Cell &cell = at(cx, cy);
        cell.ch = ch;
        cell.fg = fg;
    };
    int right = x + frame_width - 1;
    int bottom = y + frame_height - 1;
    for (int cx = x + 1; cx < right; cx++) {
        mark(cx, y, BOX_HORIZONTAL);
        mark(cx, bottom, BOX_HORIZONTAL);
    }
    for (int cy = y + 1; cy < bottom; cy++) {
        mark(x, cy, BOX_VERTICAL);
        mark(right, cy, BOX_VERTICAL);
    }
    mark(x, y, BOX_TOP_LEFT);
    mark(right, y, BOX_TOP_RIGHT);
    mark(x, bottom, BOX_BOTTOM_LEFT);
    mark(right, bottom, BOX_BOTTOM_RIGHT);
    if (title.empty()) return;
    std::u32string label = U" " + decodeUtf8(title) + U" ";
    size_t room = static_cast<size_t>(frame_width - 2);
    if (label.size() > room) label.resize(room);
    int start = x + 1 + static_cast<int>((room - label.size()) / 2);
    for (size_t i = 0; i < label.size(); i++) mark(start + static_cast<int>(i), y, label[i]);
}

void Console::fill(int x, int y, int fill_width, int fill_height, char32_t ch, Rgb fg, Rgb bg) {
    // Clip first, in wide integers, so that huge rectangles cost nothing and never overflow.
    long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
    long long x1 = std::min<long long>(static_cast<long long>(x) + fill_width, width);
    long long y1 = std::min<long long>(static_cast<long long>(y) + fill_height, height);
    for (long long cy = y0; cy < y1; cy++) {
        for (long long cx = x0; cx < x1; cx++) at(static_cast<int>(cx), static_cast<int>(cy)) = Cell{ch, fg, bg};
    }
}

void Console::blit(const Console &source, int x, int y) {
    if (&source == this) {
        // Copying a console onto itself at an offset would read cells already overwritten.
        Console copy(source);
        blit(copy, x, y);
        return;
    }
    long long sx0 = std::max<long long>(0, -static_cast<long long>(x));
    long long sy0 = std::max<long long>(0, -static_cast<long long>(y));
    long long sx1 = std::min<long long>(source.width, static_cast<long long>(width) - x);
    long long sy1 = std::min<long long>(source.height, static_cast<long long>(height) - y);
    for (long long sy = sy0; sy < sy1; sy++) {
        for (long long sx = sx0; sx < sx1; sx++) {
            const Cell &cell = source.at(static_cast<int>(sx), static_cast<int>(sy));
            if (source.has_key_color && cell.bg == source.key_color) continue;
            at(static_cast<int>(sx + x), static_cast<int>(sy + y)) = cell;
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
        Cell cell = at(x, y);
        int columns = displayWidth(cell.ch);
        // Drawn alone, a combining mark would land on the cell before and a bidirectional control
        // would reorder the line; a wide character in the last column would not fit.
        if (columns <= 0 || (columns == 2 && x + 1 == width)) cell.ch = U' ';
        row.push_back(cell);
        if (columns == 2 && x + 1 < width) {
            cell.ch = WIDE_CHARACTER_TAIL;
            row.push_back(cell);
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
