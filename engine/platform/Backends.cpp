#include "Backends.h"

#include "Config.h"
#include "HeadlessDisplay.h"
#include "HeadlessInput.h"
#include "TerminalScreen.h"
#ifdef __EMSCRIPTEN__
#include "BrowserDisplay.h"
#else
#include "WindowDisplay.h"
#endif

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
#ifdef __EMSCRIPTEN__
    // The page is the only screen a browser build has.
    return std::make_unique<BrowserDisplay>();
#else
    return std::make_unique<WindowDisplay>();
#endif
}

}  // namespace zk
