// What the page's window.zelkor offers tests and tools: the frame's screen text and the step count.
// Called from the page while the game waits for its next step, so they see a whole frame.
#include "BrowserDisplay.h"
#include "GameManager.h"

#include <emscripten.h>

#include <string>

extern "C" {

EMSCRIPTEN_KEEPALIVE const char *zk_browser_screen_text() {
    static std::string text;
    zk::BrowserDisplay *p_display = zk::BrowserDisplay::getOpen();
    const zk::Console *p_frame = p_display ? p_display->getShownFrame() : nullptr;
    text = p_frame ? p_frame->text() : std::string();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int zk_browser_step() { return zk::GameManager::getInstance().getStepCount(); }

}  // extern "C"
