#pragma once

namespace zk {

// A connection of the engine's own to the X display named by DISPLAY, held while the window is
// made. Without a display SFML aborts the program instead of failing to make a window; and an X
// server started without -noreset resets whenever its last client leaves, so a connection SFML
// opens and closes again (asking for the desktop's mode does) lets the server reset under the
// next one, which SFML then aborts on. While this connection is held the server cannot reset.
// Does nothing where windows do not go through X.
class XDisplay {
  public:
    XDisplay();
    // Closes the connection.
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // Connects, trying again a few times for a server that is in the middle of a reset (stopping
    // early when a stop signal is pending). Returns 0, or -1 when the display cannot be reached.
    int open();
    // Ends the connection (a window holds its own by then).
    void close();

  private:
    void *p_display;
};

}  // namespace zk
