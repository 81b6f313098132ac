#pragma once

#include "DisplayBackend.h"
#include "InputSource.h"

#include <memory>

namespace zk {

// The display the configuration asks for (headless, display_backend window or terminal): the one
// place that chooses. A new backend is one more folder beside this file and one more case here.
std::unique_ptr<DisplayBackend> makeDisplayBackend();
// Whether the display the configuration asks for shows its frames (false headless), before one is made.
bool displayIsVisible();
// The input source when no display was started: headless there is nothing to read, so one that has
// no events; null where a display is needed first.
std::unique_ptr<InputSource> makeInputWithoutDisplay();

}  // namespace zk
