#pragma once

#include "Console.h"

#include <string>

namespace zktest {

// A small model of an xterm-like terminal (what tmux and xterm do with the sequences the engine's
// terminal display sends), written from the terminals' documentation rather than from the display:
// bytes go in, a screen of cells comes out, so tests and benchmarks can check that what was written
// shows exactly the frame drawn. Line wrap is off; clearing, scrolling and erasing fill with the
// current background (as xterm and tmux do); a wide character takes two cells, the second holding
// 0. Sequences it does not know are counted in unknown.
class TerminalModel {
  public:
    TerminalModel(int cols, int rows);

    void feed(const std::string &bytes);

    const zk::Console &getScreen() const { return screen; }
    int getCursorX() const { return cursor_x; }
    int getCursorY() const { return cursor_y; }
    // The sequences that were not understood, one per line.
    const std::string &getUnknown() const { return unknown; }
    // The cells, as "(x,y) " each, where the screen differs from what a terminal must show of the
    // first cols x rows cells of frame placed at (left, top): every character and background, and the
    // foreground of every character that is not a blank. Empty when it shows the frame exactly.
    std::string differences(const zk::Console &frame, int cols, int rows, int left = 0, int top = 0) const;

  private:
    void print(char32_t ch);
    void csi(char final, const std::string &params);
    void sgr(const std::string &params);
    void scrollUp(int top, int bottom, int n);
    void scrollDown(int top, int bottom, int n);
    void clearCell(int x, int y);

    zk::Console screen;
    int cols, rows;
    int cursor_x = 0, cursor_y = 0;
    int region_top, region_bottom;
    zk::Rgb fg{255, 255, 255}, bg{0, 0, 0};
    std::string pending;  // an escape sequence or a UTF-8 character not yet whole
    std::string unknown;
};

// The RGB colour a 256-colour index stands for in xterm's palette.
zk::Rgb xtermColor(int index);

}  // namespace zktest
