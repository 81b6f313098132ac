#pragma once

#include "Console.h"
#include "Color.h"

#include <cstddef>  // size_t
#include <string>

namespace zk {

// Shows frames of cells in a terminal: each frame writes only the cells that changed since the
// last one, moving the cursor the shortest way and scrolling or shifting rows whose content moved as
// a whole rather than writing them again. Writes never wait: on a descriptor that does not block,
// what the terminal cannot take now goes out at later frames, and once a whole frame waits only the
// newest is kept (drawn whole). A terminal larger than the grid shows it centred; a smaller one shows
// what fits and a one-line notice on its last row, worded to fit its width.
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

    // Tells the terminal's new size (a negative side counts as 0); the next present clears it and
    // writes every cell.
    void setTerminalSize(int cols, int rows);
    // Makes the next present write every cell, for a terminal whose screen was disturbed.
    void invalidate();
    // The terminal column and row (from 0) where the game's cell (0, 0) is shown: a terminal larger
    // than the game shows it in its middle, so a pointer there is at cell (column - left, row - top).
    int getLeft() const;
    int getTop() const;
    // Sends what differs between grid and what the terminal shows, after what earlier frames left.
    // Returns the bytes of this frame, or -1 when the write failed (then the whole screen is written
    // again next time).
    long present(const Console &grid);
    // The bytes that wait for the terminal to take them.
    long getUnsent() const;

    // The bytes the last present wrote (for tests and tracing).
    const std::string &getLastOutput() const;

  private:
    // A shown cell whose content is not known (it scrolled or shifted in): it never looks like
    // anything a frame holds, so it is written.
    static constexpr char32_t UNKNOWN = 0xFFFFFFFF;

    // The steps of a frame: clear (the first frame, or after a disturbance), or scroll rows and shift
    // rows that moved as a whole; then write each cell that still differs.
    void clearScreen(std::string &out, const Console &grid, int cols, int rows);
    void scrollRows(std::string &out, const Console &grid, int cols, int rows);
    void shiftRows(std::string &out, const Console &grid, int cols, int rows);
    void writeChanges(std::string &out, const Console &grid, int cols, int rows);
    // Moves the cursor to (x, y) the shortest way it knows.
    void appendMove(std::string &out, const Console &grid, int x, int y);
    // The bytes of writing cells from_x to to_x - 1 of row y again as they are; SIZE_MAX when some
    // of them need another colour or take more than a byte.
    size_t resendCost(const Console &grid, int from_x, int to_x, int y) const;
    // Whether two cells look alike on the screen (blanks of one background do, whatever their
    // foreground).
    static bool looksSame(const Cell &a, const Cell &b);
    static void forget(Cell &cell);
    bool rowsLookSame(const Console &grid, int y, int shown_y, int cols) const;
    // Whether row y holds no wide character, in the frame and on the screen.
    bool plainRow(const Console &grid, int y, int cols) const;
    long differingCells(const Console &grid, int y, int cols) const;

    void appendColors(std::string &out, const Cell &cell, bool blank);
    void appendColor(std::string &out, Rgb rgb, bool background) const;
    void appendNotice(std::string &out, const Console &grid);
    // Writes what waits, as far as the terminal takes it now. Returns false on a failed write.
    bool writeUnsent();

    int fd;
    ColorMode mode;
    int term_cols;
    int term_rows;
    // What the terminal shows, cell by cell, of the grid's visible part.
    Console shown;
    // The frame being presented as the terminal is to show it (wide characters over two cells).
    Console frame;
    bool redraw_all;
    // The colours the terminal will draw the next character with, when known.
    bool colors_known;
    Rgb current_fg;
    Rgb current_bg;
    std::string notice_shown;
    std::string last_output;
    // Where the game's top-left cell is on the terminal.
    int left = 0;
    int top = 0;
    // Where the terminal's cursor is, in the grid's cells, or -1 when not known.
    int cursor_x = -1;
    int cursor_y = -1;
    // The rest of the frame going out, and the one frame waiting behind it.
    std::string unsent_head;
    std::string unsent_next;
    bool write_failing;
};

}  // namespace zk
