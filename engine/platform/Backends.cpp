/*
 * Turns the configured display name into a display object by looking it up in one table, whose
 * rows depend on the ZK_HAS_ macros set for the build. chosenBackendName settles the name, with
 * headless overriding display_backend. Both displayIsVisible and makeDisplayBackend start from it,
 * so they agree as long as the configuration does not change between the calls.
 */
#include "Backends.h"

#include "BuildOptions.h"
#include "Config.h"
#include "HeadlessDisplay.h"
#include "HeadlessInput.h"
#include "LogManager.h"
#if ZK_HAS_TERMINAL
#include "TerminalScreen.h"
#endif
#if ZK_HAS_WINDOW
#include "WindowDisplay.h"
#endif
#if ZK_HAS_BROWSER
#include "BrowserDisplay.h"
#endif

namespace zk {

namespace {

// Each backend's instance of this template has the same signature, so the table can hold it as a
// plain function pointer and a display is constructed only when its entry is called.
template <class Backend>
std::unique_ptr<DisplayBackend> make() {
    return std::make_unique<Backend>();
}

const char *const HEADLESS = "headless";

}  // namespace

const std::vector<BackendEntry> &backendTable() {
    // A backend is a folder beside this file and one line here (guarded by its ZK_HAS_ macro when a
    // build may leave it out: see ZK_OPTIONAL_BACKENDS in CMakeLists.txt).
    static const std::vector<BackendEntry> table = {
        {HEADLESS, make<HeadlessDisplay>},
#if ZK_HAS_WINDOW
        {"window", make<WindowDisplay>},
#endif
#if ZK_HAS_TERMINAL
        {"terminal", make<TerminalScreen>},
#endif
#if ZK_HAS_BROWSER
        {"browser", make<BrowserDisplay>},
#endif
    };
    return table;
}

std::vector<std::string> backendNames() {
    std::vector<std::string> names;
    for (const BackendEntry &entry : backendTable()) names.push_back(entry.name);
    return names;
}

std::string chosenBackendName() {
    Config &config = Config::getInstance();
    return config.getHeadless() ? HEADLESS : config.getDisplayBackend();
}

bool displayIsVisible() { return chosenBackendName() != HEADLESS; }

std::unique_ptr<InputSource> makeInputWithoutDisplay() {
    if (displayIsVisible()) return nullptr;
    return std::make_unique<HeadlessInput>();
}

std::unique_ptr<DisplayBackend> makeDisplayBackend(std::string &problem) {
    std::string name = chosenBackendName();
    std::string held;
    for (const BackendEntry &entry : backendTable()) {
        // Compares the text exactly, case included.
        if (name == entry.name) return entry.make();
        // The separator goes in front of each name but the first, giving for example "headless,
        // window".
        held += held.empty() ? "" : ", ";
        held += entry.name;
    }
    LogManager::getInstance().writeLog(
        "DisplayManager::startUp(): Error! display_backend '%s' is not in this build, which holds: %s.",
        name.c_str(), held.c_str());
    problem = "display_backend '" + name + "' is not in this build, which holds: " + held;
    return nullptr;
}

}  // namespace zk
