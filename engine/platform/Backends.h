#pragma once

#include "DisplayBackend.h"
#include "InputSource.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

// A display backend this build holds: the name display_backend gives it, and how one is made.
struct BackendEntry {
    const char *name;
    std::unique_ptr<DisplayBackend> (*make)();
};

// Every backend compiled in (Backends.cpp lists them), headless first.
const std::vector<BackendEntry> &backendTable();
// Their names, in the table's order.
std::vector<std::string> backendNames();
// The name of the backend the configuration asks for: "headless" when it says headless, else its
// display_backend.
std::string chosenBackendName();
// The display the configuration asks for: the one place that chooses. Null, with problem set (in
// words for the person starting the game) and a log line, when this build does not hold it.
std::unique_ptr<DisplayBackend> makeDisplayBackend(std::string &problem);
// Whether the display the configuration asks for shows its frames (false headless), before one is made.
bool displayIsVisible();
// The input source when no display was started: headless there is nothing to read, so one that has
// no events; null where a display is needed first.
std::unique_ptr<InputSource> makeInputWithoutDisplay();

}  // namespace zk
