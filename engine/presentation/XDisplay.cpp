#include "XDisplay.h"

#if defined(__linux__)
// Kept out of every other file: Xlib defines macros (None, Status, True...) that clash with SFML's
// names.
#include <X11/Xlib.h>
#endif

namespace zk {

bool xDisplayReachable() {
#if defined(__linux__)
    Display *p_display = XOpenDisplay(nullptr);
    if (!p_display) return false;
    XCloseDisplay(p_display);
#endif
    return true;
}

}  // namespace zk
