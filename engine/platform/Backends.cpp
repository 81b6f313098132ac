#include "Backends.h"

#include "Config.h"
#include "HeadlessDisplay.h"
#include "HeadlessInput.h"
#include "TerminalScreen.h"
#include "WindowDisplay.h"

namespace zk {

bool displayIsVisible() { return !Config::getInstance().getHeadless(); }

std::unique_ptr<InputSource> makeInputWithoutDisplay() {
    if (displayIsVisible()) return nullptr;
    return std::make_unique<HeadlessInput>();
}

std::unique_ptr<DisplayBackend> makeDisplayBackend() {
    Config &config = Config::getInstance();
    if (config.getHeadless()) return std::make_unique<HeadlessDisplay>();
    if (config.usesTerminal()) return std::make_unique<TerminalScreen>();
    return std::make_unique<WindowDisplay>();
}

}  // namespace zk
