#pragma once

#include "CellGrid.h"
#include "Color.h"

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

    // Tells the terminal's new size (a negative side counts as 0); the next present clears it and
    // writes every cell.
    void setTerminalSize(int cols, int rows);
    // Makes the next present write every cell, for a terminal whose screen was disturbed.
    void invalidate();
    // Writes what differs between grid and what the terminal shows. Returns the bytes written, or
    // -1 when the write failed (then the whole screen is written again next time).
    long present(const CellGrid &grid);

    // The bytes the last present wrote (for tests and tracing).
    const std::string &getLastOutput() const;

  private:
    void appendColors(std::string &out, const Cell &cell);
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
    bool write_failing;
};

}  // namespace zk
