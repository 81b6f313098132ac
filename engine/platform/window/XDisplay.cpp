#include "XDisplay.h"

#include "GameManager.h"

#include <chrono>  // std::chrono::milliseconds
#include <thread>  // std::this_thread::sleep_for

#if defined(__linux__)
// Kept out of every other file: Xlib defines macros (None, Status, True...) that clash with SFML's
// names.
#include <X11/Xlib.h>
#endif

namespace zk {

namespace {

// A reset takes a few milliseconds; a display that is not there at all is not worth more.
const int OPEN_ATTEMPTS = 10;
const int RETRY_MILLISECONDS = 50;

}  // namespace

XDisplay::XDisplay() : p_display(nullptr) {}

XDisplay::~XDisplay() { close(); }

int XDisplay::open() {
#if defined(__linux__)
    close();
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; attempt++) {
        // A connection made while the server resets is refused, or dropped by the reset.
        p_display = XOpenDisplay(nullptr);
        if (p_display) return 0;
        if (stopPending()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(RETRY_MILLISECONDS));
    }
    return -1;
#else
    return 0;
#endif
}

void XDisplay::close() {
#if defined(__linux__)
    if (p_display) XCloseDisplay(static_cast<Display *>(p_display));
#endif
    p_display = nullptr;
}

}  // namespace zk
