#pragma once

#include "Color.h"

#include <string>
#include <vector>

namespace zk {

// What shownRow puts in the cell that a wide character on its left covers.
const char32_t WIDE_CHARACTER_TAIL = 0;

// One character cell: the code point it shows, drawn in fg on bg.
struct Cell {
    char32_t ch = U' ';
    Rgb fg = {255, 255, 255};
    Rgb bg = {0, 0, 0};
    bool operator==(const Cell &other) const { return ch == other.ch && fg == other.fg && bg == other.bg; }
    bool operator!=(const Cell &other) const { return !(*this == other); }
};

// A grid of character cells, row by row: the screen a display shows, or an off-screen panel a game
// draws into and puts on the screen (or onto another console) with blit. Usable with no display.
// Every drawing call clips to the console: cells outside it are left out, never an error.
class Console {
  public:
    // The largest number of cells a console holds (4096 x 4096): far past any screen or map a text
    // game shows, and small enough that a size read from a file cannot exhaust memory.
    static constexpr long long MAX_CELLS = 4096LL * 4096LL;

    Console();
    // A console of width x height blanks, white on black. Negative sizes count as 0; a size past
    // MAX_CELLS gives an empty console and a log line.
    Console(int width, int height);

    // Gives the console a new size, every cell blank white on black. Returns 0, or -1 (and an empty
    // console, with a log line) when the size is past MAX_CELLS.
    int resize(int width, int height);
    // Makes every cell a blank on background.
    void clear(Rgb background = Rgb{0, 0, 0});

    int getWidth() const;
    int getHeight() const;
    // True when (x, y) is a cell of the console.
    bool contains(int x, int y) const;
    // The cell at (x, y); only for positions the console contains.
    const Cell &at(int x, int y) const;
    Cell &at(int x, int y);
    // Sets the cell at (x, y). False (nothing changed) outside the console.
    bool set(int x, int y, const Cell &cell);
    // Puts ch in fg on bg at (x, y); outside the console nothing happens.
    void put(int x, int y, char32_t ch, Rgb fg, Rgb bg);

    // Writes UTF-8 text from (x, y) to the right in fg, keeping each cell's background: a character
    // takes as many cells as a terminal gives it (a wide one two, a combining mark none, so it is left
    // out); a newline goes on at x one row down. Returns the number of cells written (cells clipped
    // off the console do not count). Bytes that are not UTF-8 show the replacement character.
    int print(int x, int y, const std::string &utf8, Rgb fg);
    // Writes UTF-8 text word-wrapped into the rectangle (widths counted in cells, as print does), a
    // newline starting a new line and a word longer than the width broken where the width ends; what
    // does not fit below is left out.
    // Returns the number of lines the text used (those left out included, so a caller can size a
    // panel); 0 for an empty text or a rectangle with no width.
    int printRect(int x, int y, int width, int height, const std::string &utf8, Rgb fg);
    // Draws a single-line box-drawing border around the rectangle in fg, keeping the backgrounds and
    // what is inside; a title, when given, is centred in the top edge between spaces and cut to fit.
    // A rectangle less than 2 cells wide or high draws nothing.
    void drawFrame(int x, int y, int width, int height, const std::string &title, Rgb fg);
    // Fills the rectangle with ch in fg on bg.
    void fill(int x, int y, int width, int height, char32_t ch, Rgb fg, Rgb bg);
    // Copies source onto this console with its top-left corner at (x, y), clipped at every edge.
    // Cells of source whose background is its key colour (when it has one) are left out, so what is
    // under them shows through.
    void blit(const Console &source, int x, int y);

    // The key colour: cells with this background count as transparent when this console is blitted.
    void setKeyColor(Rgb color);
    void clearKeyColor();
    bool hasKeyColor() const;
    Rgb getKeyColor() const;

    // Row y as a terminal shows it: a wide character (display width 2) takes its cell and the next,
    // which becomes WIDE_CHARACTER_TAIL with the wide cell's colours; one in the last column, a
    // zero-width character and a control character become blanks. Empty outside the console.
    std::vector<Cell> shownRow(int y) const;
    // Row y as UTF-8, as shownRow shows it: one character per cell, a wide one for its two cells
    // (blanks included). Empty outside the console.
    std::string rowText(int y) const;
    // Every row as UTF-8, each followed by a newline.
    std::string text() const;

    // Equal when the sizes and every cell are (the key colour does not count).
    bool operator==(const Console &other) const;
    bool operator!=(const Console &other) const { return !(*this == other); }

  private:
    // Puts ch at (x, y) in fg over the cells it takes; returns the cells written.
    int putText(int x, int y, char32_t ch, Rgb fg);
    // Blanks the wide character that (x, y) is either half of, if any.
    void clearWideCharacterAt(int x, int y);

    int width;
    int height;
    std::vector<Cell> cells;
    bool has_key_color;
    Rgb key_color;
};

}  // namespace zk
