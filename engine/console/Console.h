#pragma once

#include "Color.h"
#include "Justification.h"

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

// The lines a frame is drawn with: single (the default), double, heavy, rounded corners, or plain
// ASCII ("+", "-", "|") for fonts and terminals without box drawing.
enum class FrameStyle : int {
    SINGLE,
    DOUBLE,
    HEAVY,
    ROUNDED,
    ASCII,
};

struct StyledText;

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
    // The cell at (x, y). Outside the console: a blank cell of no console, whose changes go nowhere
    // (and one log line per console, the first time).
    const Cell &at(int x, int y) const;
    Cell &at(int x, int y);
    // Every cell, row by row from the top-left one: for (Cell &cell : console). The cell at index i
    // is at (i % getWidth(), i / getWidth()).
    std::vector<Cell>::iterator begin() { return cells.begin(); }
    std::vector<Cell>::iterator end() { return cells.end(); }
    std::vector<Cell>::const_iterator begin() const { return cells.begin(); }
    std::vector<Cell>::const_iterator end() const { return cells.end(); }
    // Sets the cell at (x, y). False (nothing changed) outside the console.
    bool set(int x, int y, const Cell &cell);
    // Puts ch in fg on bg at (x, y); outside the console nothing happens.
    void put(int x, int y, char32_t ch, Rgb fg, Rgb bg);

    // Writes UTF-8 text from (x, y) to the right in fg, keeping each cell's background: a character
    // takes as many cells as a terminal gives it (a wide one two, a combining mark none, so it is left
    // out); a newline goes on at x one row down. Returns the number of cells written (cells clipped
    // off the console do not count). Bytes that are not UTF-8 show the replacement character.
    int print(int x, int y, const std::string &utf8, Rgb fg);
    // The same on bg, reading colour markup (Markup.h: "{red}alarm{/}", "{{" for a "{"), each line
    // placed by just around x: LEFT_JUSTIFIED starts it at x, CENTER_JUSTIFIED centres it on x,
    // RIGHT_JUSTIFIED ends it just before x (x is its right edge), as DisplayManager::drawString places
    // a string. Returns the number of cells written.
    int print(int x, int y, const std::string &utf8, Rgb fg, Rgb bg, Justification just = LEFT_JUSTIFIED);
    // Writes UTF-8 text word-wrapped into the rectangle (widths counted in cells, as print does), a
    // newline starting a new line and a word longer than the width broken where the width ends; what
    // does not fit below is left out.
    // Returns the number of lines the text used (those left out included, so a caller can size a
    // panel); 0 for an empty text or a rectangle with no width.
    int printRect(int x, int y, int width, int height, const std::string &utf8, Rgb fg);
    // The same on bg, reading colour markup, each line placed by just inside the rectangle (left,
    // centred, or against its right side). Returns as the other form.
    int printRect(int x, int y, int width, int height, const std::string &utf8, Rgb fg, Rgb bg,
                  Justification just = LEFT_JUSTIFIED);
    // The number of lines printRect with this width prints utf8 in (its markup taking no room), so
    // that a panel can be sized before it is drawn; 0 for an empty text or a width below 1.
    int getHeightRect(int width, const std::string &utf8) const;
    // Draws a single-line box-drawing border around the rectangle in fg, keeping the backgrounds and
    // what is inside; a title, when given, is centred in the top edge between spaces and cut to fit.
    // A rectangle less than 2 cells wide or high draws nothing.
    void drawFrame(int x, int y, int width, int height, const std::string &title, Rgb fg);
    // A frame in style, its lines and title in fg on bg; clear_inside makes every cell inside it a
    // blank on bg. The title (markup read) sits between spaces in the top edge where title_just puts
    // it: after the top-left corner, in the middle, or before the top-right corner; cut to fit.
    void drawFrame(int x, int y, int width, int height, const std::string &title, Rgb fg, Rgb bg,
                   FrameStyle style, bool clear_inside = true, Justification title_just = CENTER_JUSTIFIED);
    // A horizontal bar width cells long from (x, y): the first fraction of it (0 to 1, rounded to
    // whole cells; past either end counts as that end) on the background filled, the rest on empty,
    // with label (markup read) centred over it in label_fg. A fraction that is not a number draws
    // the bar empty, with a log line.
    void drawBar(int x, int y, int width, float fraction, Rgb filled, Rgb empty,
                 const std::string &label = "", Rgb label_fg = Rgb{255, 255, 255});
    // Fills the rectangle with ch in fg on bg.
    void fill(int x, int y, int width, int height, char32_t ch, Rgb fg, Rgb bg);
    // Copies source onto this console with its top-left corner at (x, y), clipped at every edge.
    // Cells of source whose background is its key colour (when it has one) are left out, so what is
    // under them shows through.
    void blit(const Console &source, int x, int y);
    // Copies the rectangle of source from (source_x, source_y), source_width x source_height cells
    // (clipped to source), with its top-left corner at (x, y). The alphas (0 to 1) blend it over
    // what is here: the background moves towards the source's by bg_alpha; a source cell with a
    // character puts it in its foreground blended over the new background by fg_alpha, and a blank
    // source cell (or any, at fg_alpha 0) keeps the character here, its colour shaded towards the source's
    // background by bg_alpha (a half-transparent panel dims what it covers). At 1 and 1 the cells are copied
    // as they are. Key-coloured cells are left out as above. Alphas that are not numbers copy nothing, with a
    // log line.
    void blit(const Console &source, int source_x, int source_y, int source_width, int source_height, int x,
              int y, float fg_alpha = 1.0f, float bg_alpha = 1.0f);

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
    // Puts ch at (x, y) in fg (and on *p_bg when given) over the cells it takes; returns the cells
    // written.
    int putText(int x, int y, char32_t ch, Rgb fg, const Rgb *p_bg = nullptr);
    // The cell at (x, y), which the caller made sure the console holds.
    Cell &cell(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
    const Cell &cell(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
    // Prints styled text line by line from (x, y), each line placed by just; with_bg: the text's
    // backgrounds too. Returns the cells written.
    int printStyled(int x, int y, const StyledText &styled, Justification just, bool with_bg);
    // Prints styled text wrapped into the rectangle; returns the lines it took.
    int printRectStyled(int x, int y, int rect_width, int rect_height, const StyledText &styled,
                        Justification just, bool with_bg);
    // Writes a cell of a frame's line or title, clipped.
    void putFrameCell(long long x, long long y, char32_t ch, Rgb fg, const Rgb *p_bg);
    Cell &outsideCell(int x, int y) const;
    // Blanks the wide character that (x, y) is either half of, if any.
    void clearWideCharacterAt(int x, int y);

    int width;
    int height;
    std::vector<Cell> cells;
    bool has_key_color;
    Rgb key_color;
    // What at() hands out for positions outside the console, and whether that was logged.
    mutable Cell outside;
    mutable bool warned_outside;
};

}  // namespace zk
