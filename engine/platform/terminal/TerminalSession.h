#pragma once

#include <string>

namespace zk {

// The terminal's state while a game plays in it: raw input, the alternate screen, a hidden cursor, no line
// wrap, mouse reports with motion and bracketed paste. It is given back as it was on leave and on every
// other way out but SIGKILL: a signal whose default ends the program (through a handler that only writes
// the restore sequence and the saved modes, then lets the signal do what it would have done), exit, a
// return from main, and a sanitizer's report. SIGTSTP gives the terminal back and stops; SIGCONT takes it
// again and asks for a whole new picture. The terminal itself sends no signals meanwhile, so that control
// bytes in pasted text stay text: the input hands the signal characters typed as keys (Ctrl-C, Ctrl-\,
// Ctrl-Z) to sendSignalOf, which sends what the terminal would have sent. Meanwhile the standard error
// stream, when it is the terminal, goes to a file given to enter, so that reports never land in the picture
// and are kept. Only one session is active at a time.
class TerminalSession {
  public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession &) = delete;
    TerminalSession &operator=(const TerminalSession &) = delete;

    // Takes over the terminal on in_fd (input) and out_fd (output). While it is active the standard
    // error stream goes to error_fd (when not -1), and once the terminal is given back after a crash a
    // line on it names error_name. Returns 0, or -1 when out_fd is not a terminal or another session
    // is active. An in_fd that is not a terminal is left as it is.
    int enter(int in_fd, int out_fd, int error_fd = -1, const std::string &error_name = "");
    // Gives the terminal back as it was. Does nothing when not entered.
    void leave();
    bool isActive() const;

    // The descriptor frames are written to: the terminal of out_fd opened anew without blocking (so
    // that the shell's own descriptor keeps its modes), or out_fd when that fails. -1 when not entered.
    int getOutput() const;

    // The terminal's size in cells. Returns false (and leaves cols and rows) when it is not known.
    bool getSize(int &cols, int &rows) const;
    // Whether the terminal changed size since the last call.
    bool takeResize();
    // Whether the picture was lost since the last call (the program was stopped and continued), so
    // that the whole screen must be drawn again.
    bool takeRedraw();

    // Sends the signal the terminal would have sent for byte, typed as a key, before the session turned its
    // signals off: SIGINT, SIGQUIT or SIGTSTP to the terminal's foreground process group. Returns whether
    // byte was one of its signal characters (never while no session is active or the terminal sent no
    // signals to begin with).
    static bool sendSignalOf(unsigned char byte);

    // What leave and the crash handler write.
    static const char *restoreSequence();

  private:
    bool active;
};

}  // namespace zk
