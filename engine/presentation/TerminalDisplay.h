#pragma once

#include "CellGrid.h"
#include "Color.h"

#include <cstddef>  // size_t
#include <string>

namespace zk {

// Shows frames of cells in a terminal: each frame writes only the cells that changed since the
// last one, in one write. When the terminal is smaller than the grid it shows what fits and a
// one-line notice on its last row.
class TerminalDisplay {
  public:
    enum ColorMode {
        COLORS_256,    // RGB colours become the nearest of xterm's 256
        COLORS_24BIT,  // RGB colours are sent as they are
    };

    // Writes to fd, which shows a terminal of cols x rows cells.
    TerminalDisplay(int fd, ColorMode mode, int cols, int rows);

    // 24-bit colour when the environment's COLORTERM says "truecolor" or "24bit", else 256.
    static ColorMode colorModeFromEnvironment();
    // The index of the xterm colour nearest to rgb among the colour cube and the grey ramp (16-255).
    static int nearest256(Rgb rgb);

    // Tells the terminal's new size; the next present clears it and writes every cell.
    void setTerminalSize(int cols, int rows);
    // Makes the next present write every cell, for a terminal whose screen was disturbed.
    void invalidate();
    // Writes what differs between grid and what the terminal shows. Returns the bytes written, or
    // -1 when the write failed (then the whole screen is written again next time).
    long present(const CellGrid &grid);

    // The bytes the last present wrote (for tests and tracing).
    const std::string &getLastOutput() const;

  private:
    // A shown cell whose content is not known (it scrolled or shifted in): it never looks like
    // anything a frame holds, so it is written.
    static constexpr char32_t UNKNOWN = 0xFFFFFFFF;

    // The steps of a frame: clear (the first frame, or after a disturbance), or scroll rows and shift
    // rows that moved as a whole; then write each cell that still differs.
    void clearScreen(std::string &out, const CellGrid &grid, int cols, int rows);
    void scrollRows(std::string &out, const CellGrid &grid, int cols, int rows);
    void shiftRows(std::string &out, const CellGrid &grid, int cols, int rows);
    void writeChanges(std::string &out, const CellGrid &grid, int cols, int rows);
    // Moves the cursor to (x, y) the shortest way it knows.
    void appendMove(std::string &out, const CellGrid &grid, int x, int y);
    // The bytes of writing cells from_x to to_x - 1 of row y again as they are; SIZE_MAX when some
    // of them need another colour or take more than a byte.
    size_t resendCost(const CellGrid &grid, int from_x, int to_x, int y) const;
    // Whether two cells look alike on the screen (blanks of one background do, whatever their
    // foreground).
    static bool looksSame(const Cell &a, const Cell &b);
    static void forget(Cell &cell);
    bool rowsLookSame(const CellGrid &grid, int y, int shown_y, int cols) const;
    long differingCells(const CellGrid &grid, int y, int cols) const;

    void appendColors(std::string &out, const Cell &cell, bool blank);
    void appendColor(std::string &out, Rgb rgb, bool background) const;
    void appendNotice(std::string &out, const CellGrid &grid);
    bool writeAll(const std::string &out);

    int fd;
    ColorMode mode;
    int term_cols;
    int term_rows;
    // What the terminal shows, cell by cell, of the grid's visible part.
    CellGrid shown;
    bool redraw_all;
    // The colours the terminal will draw the next character with, when known.
    bool colors_known;
    Rgb current_fg;
    Rgb current_bg;
    std::string notice_shown;
    std::string last_output;
    // Where the terminal's cursor is, in the grid's cells, or -1 when not known.
    int cursor_x = -1;
    int cursor_y = -1;
    bool write_failing;
};

}  // namespace zk
