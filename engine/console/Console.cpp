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

// The lines a paragraph (text without newlines) wraps to at width cells: words are kept whole where
// they fit, runs of spaces between them become one, and a word longer than a line is cut where the
// line ends. Each character is measured once, so the time grows with the text's length alone.
void wrapParagraph(const std::u32string &paragraph, int width, std::vector<std::u32string> &lines) {
    std::u32string line;
    long long line_columns = 0;
    bool any = false;
    size_t pos = 0;
    while (pos < paragraph.size()) {
        if (paragraph[pos] == U' ') {
            pos++;
            continue;
        }
        size_t end = paragraph.find(U' ', pos);
        if (end == std::u32string::npos) end = paragraph.size();
        long long word_columns = 0;
        for (size_t i = pos; i < end; i++) word_columns += std::max(0, displayWidth(paragraph[i]));
        any = true;
        if (!line.empty() && line_columns + 1 + word_columns <= width) {
            line += U' ';
            line.append(paragraph, pos, end - pos);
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
            while (cut < end && columns + std::max(0, displayWidth(paragraph[cut])) <= width) {
                columns += std::max(0, displayWidth(paragraph[cut]));
                cut++;
            }
            if (cut == pos) {
                columns = std::max(0, displayWidth(paragraph[cut]));
                cut++;
            }
            lines.emplace_back(paragraph, pos, cut - pos);
            word_columns -= columns;
            pos = cut;
        }
        line.assign(paragraph, pos, end - pos);
        line_columns = word_columns;
        pos = end;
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
    clearWideCharacterAt(x, y);
    at(x, y) = cell;
    return true;
}

void Console::clearWideCharacterAt(int x, int y) {
    // A wide character takes its cell and the blank after it: writing over either half leaves
    // neither half of it, as a terminal does.
    Cell &here = at(x, y);
    if (displayWidth(here.ch) == 2 && x + 1 < width) at(x + 1, y).ch = U' ';
    if (x > 0 && displayWidth(at(x - 1, y).ch) == 2) at(x - 1, y).ch = U' ';
}

void Console::put(int x, int y, char32_t ch, Rgb fg, Rgb bg) { set(x, y, Cell{ch, fg, bg}); }

int Console::print(int x, int y, const std::string &utf8, Rgb fg) {
    int written = 0;
    // Counted in wide integers: a position near the int range's end must not wrap round.
    long long column = x, row = y;
    size_t pos = 0;
    while (pos < utf8.size() && row < height) {
        char32_t ch = nextUtf8(utf8, pos);
        if (ch == U'\n') {
            column = x;
            row++;
            continue;
        }
        int columns = std::max(0, displayWidth(ch));
        if (row >= 0 && column < width && column + columns > 0)
            written += putText(static_cast<int>(column), static_cast<int>(row), ch, fg);
        column += columns;
    }
    return written;
}

int Console::putText(int x, int y, char32_t ch, Rgb fg) {
    int columns = displayWidth(ch);
    if (columns <= 0) return 0;
    int written = 0;
    // The characters this one lands on go whole, before any of its own cells is written.
    if (contains(x, y)) clearWideCharacterAt(x, y);
    if (columns == 2 && contains(x + 1, y)) clearWideCharacterAt(x + 1, y);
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
    for (size_t i = 0; i < lines.size() && static_cast<long long>(i) < rect_height; i++) {
        long long row = static_cast<long long>(y) + static_cast<long long>(i);
        if (row < 0) continue;
        if (row >= height) break;
        long long column = x;
        for (char32_t ch : lines[i]) {
            if (column >= width) break;
            int columns = std::max(0, displayWidth(ch));
            if (column + columns > 0) putText(static_cast<int>(column), static_cast<int>(row), ch, fg);
            column += columns;
        }
    }
    return static_cast<int>(lines.size());
}

void Console::drawFrame(int x, int y, int frame_width, int frame_height, const std::string &title, Rgb fg) {
    if (frame_width < 2 || frame_height < 2) return;
    auto mark = [&](long long cx, long long cy, char32_t ch) {
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) return;
        clearWideCharacterAt(static_cast<int>(cx), static_cast<int>(cy));
        Cell &cell = at(static_cast<int>(cx), static_cast<int>(cy));
        cell.ch = ch;
        cell.fg = fg;
    };
    // In wide integers and clipped to the console: a frame reaching far past it costs what the
    // console's own size costs.
    const long long left = x, top = y;
    const long long right = left + frame_width - 1, bottom = top + frame_height - 1;
    for (long long cx = std::max(left + 1, 0LL); cx < std::min(right, static_cast<long long>(width)); cx++) {
        mark(cx, top, BOX_HORIZONTAL);
        mark(cx, bottom, BOX_HORIZONTAL);
    }
    for (long long cy = std::max(top + 1, 0LL); cy < std::min(bottom, static_cast<long long>(height)); cy++) {
        mark(left, cy, BOX_VERTICAL);
        mark(right, cy, BOX_VERTICAL);
    }
    mark(left, top, BOX_TOP_LEFT);
    mark(right, top, BOX_TOP_RIGHT);
    mark(left, bottom, BOX_BOTTOM_LEFT);
    mark(right, bottom, BOX_BOTTOM_RIGHT);
    if (title.empty() || top < 0 || top >= height) return;
    // The title between spaces, cut to the cells between the corners; a wide character takes two.
    const long long room = frame_width - 2LL;
    std::u32string label;
    long long label_columns = 0;
    for (char32_t ch : U" " + decodeUtf8(title) + U" ") {
        int columns = std::max(0, displayWidth(ch));
        if (label_columns + columns > room) break;
        label += ch;
        label_columns += columns;
    }
    long long column = left + 1 + (room - label_columns) / 2;
    for (char32_t ch : label) {
        if (column >= width) break;
        int columns = std::max(0, displayWidth(ch));
        if (column + columns > 0) putText(static_cast<int>(column), static_cast<int>(top), ch, fg);
        column += columns;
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
    for (long long sy = sy0; sy < sy1 && sx0 < sx1; sy++) {
        // A wide character of this console reaching in from either side goes whole; inside, the
        // source's own cells (its wide characters and their tails) are copied as they are.
        clearWideCharacterAt(static_cast<int>(sx0 + x), static_cast<int>(sy + y));
        clearWideCharacterAt(static_cast<int>(sx1 - 1 + x), static_cast<int>(sy + y));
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
