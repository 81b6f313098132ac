#pragma once

namespace zk {

// Whether the X display named by DISPLAY can be opened: without one SFML aborts the program instead
// of failing to make a window. Always true where windows do not go through X.
bool xDisplayReachable();

}  // namespace zk
