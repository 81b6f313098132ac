#pragma once

namespace zk {

// The terminal's state while a game plays in it: raw input, the alternate screen, a hidden cursor,
// no line wrap and mouse reports with motion; the standard error stream, when it is a terminal,
// goes nowhere meanwhile. It is given back as it was on leave and, through a
// handler that only writes the restore sequence and the saved modes, when the program crashes.
// Only one session is active at a time.
class TerminalSession {
  public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession &) = delete;
    TerminalSession &operator=(const TerminalSession &) = delete;

    // Takes over the terminal on in_fd (input) and out_fd (output). Returns 0, or -1 when out_fd is
    // not a terminal or another session is active. An in_fd that is not a terminal is left as it is.
    int enter(int in_fd, int out_fd);
    // Gives the terminal back as it was. Does nothing when not entered.
    void leave();
    bool isActive() const;

    // The terminal's size in cells. Returns false (and leaves cols and rows) when it is not known.
    bool getSize(int &cols, int &rows) const;
    // Whether the terminal changed size since the last call.
    bool takeResize();

    // What leave and the crash handler write.
    static const char *restoreSequence();

  private:
    bool active;
};

}  // namespace zk
