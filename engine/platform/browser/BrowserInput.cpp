/*
 * Turns the events queued by the page into raw inputs for the input state. readDevice empties the
 * queue through nextEvent, which unpacks one event into a PageEvent, and then chooses the RawInput
 * to push by the event's type. An event that fails its check is dropped alone and reading goes on
 * with the next. getPointer bypasses the queue and asks the page directly.
 */
#include "BrowserInput.h"

#include "BrowserDisplay.h"
#include "BrowserKeys.h"
#include "LogManager.h"

#include <emscripten.h>

#include <algorithm>  // std::max

namespace zk {

extern "C" {
int zk_browser_next_event(double *out, char *code, int code_size);
int zk_browser_pointer(double *out);
}

namespace {

// Page event types, as zelkor-browser.js numbers them.
enum PageEventType {
    // Starts at 1, so an event whose type was left at zero matches no case in readDevice.
    PAGE_KEY_DOWN = 1,
    PAGE_KEY_UP,
    PAGE_TEXT,
    PAGE_MOVE,
    PAGE_BUTTON_DOWN,
    PAGE_BUTTON_UP,
    PAGE_WHEEL,
    PAGE_RESIZE,
    PAGE_FOCUS_LOST
};

// The DOM numbers the middle button 1 and the right one 2. Further buttons, such as back and
// forward, come out undefined and readDevice drops them.
Mouse::Button buttonOf(int browser_button) {
    switch (browser_button) {
        case 0: return Mouse::LEFT;
        case 1: return Mouse::MIDDLE;
        case 2: return Mouse::RIGHT;
        default: return Mouse::UNDEFINED_MOUSE_BUTTON;
    }
}

}  // namespace

BrowserInput::BrowserInput(BrowserDisplay &display) : display(display) {
    LogManager::getInstance().writeLog(2, "InputManager::startUp(): Keyboard repeat enabled.");
}

// Returns false once the queue is empty, leaving event untouched.
bool BrowserInput::nextEvent(PageEvent &event) const {
    double out[8] = {};
    char code[64] = {};
    if (!zk_browser_next_event(out, code, sizeof code)) return false;
    event.type = static_cast<int>(out[0]);
    // The mask leaves just the three known bits, so the result can't be mistaken for
    // MODIFIERS_FROM_KEYS, which is -1.
    event.modifiers = static_cast<int>(out[1]) & (SHIFT_MODIFIER | CTRL_MODIFIER | ALT_MODIFIER);
    // Its meaning depends on the type: a code point for text, a button number for buttons, a
    // direction for the wheel.
    event.value = out[2];
    event.x = out[3];
    event.y = out[4];
    event.width = out[5];
    event.height = out[6];
    event.code = code;
    return true;
}

int BrowserInput::readDevice() {
    PageEvent event;
    while (nextEvent(event)) {
        switch (event.type) {
            case PAGE_KEY_DOWN:
            case PAGE_KEY_UP: {
                auto key = static_cast<Keyboard::Key>(engineKeyOfBrowserCode(event.code));
                // Leaves the switch, not the loop: a key without an engine number is skipped and
                // the events behind it are still read.
                if (key == Keyboard::UNDEFINED_KEY) break;
                // The browser's auto-repeat sends presses without releases between them: the input
                // state takes a press of a key already down as its repeat.
                push(event.type == PAGE_KEY_DOWN ? RawInput::keyDown(key, event.modifiers)
                                                  : RawInput::keyUp(key, event.modifiers));
                break;
            }
            case PAGE_TEXT:
                // The page hands over whole code points; anything else is not a character.
                if (event.value >= 0 && event.value <= 0x10ffff) {
                    push(RawInput::typed(static_cast<char32_t>(event.value)));
                }
                break;
            case PAGE_MOVE:
            case PAGE_BUTTON_DOWN:
            case PAGE_BUTTON_UP:
            case PAGE_WHEEL: {
                // Only NaN differs from itself, so this drops events without a usable position.
                if (!(event.x == event.x) || !(event.y == event.y)) break;
                Vector at(static_cast<float>(event.x), static_cast<float>(event.y));
                if (event.type == PAGE_MOVE) {
                    push(RawInput::pointer(RawInput::POINTER_MOVED, at, event.modifiers));
                } else if (event.type == PAGE_WHEEL) {
                    // Only the sign counts: a value of 3.5 is still one notch up, and zero or less
                    // is one notch down.
                    push(RawInput::pointer(RawInput::WHEEL, at, event.modifiers, Mouse::UNDEFINED_MOUSE_BUTTON,
                                           event.value > 0 ? 1 : -1));
                } else {
                    Mouse::Button button = buttonOf(static_cast<int>(event.value));
                    if (button == Mouse::UNDEFINED_MOUSE_BUTTON) break;
                    push(RawInput::pointer(event.type == PAGE_BUTTON_DOWN ? RawInput::BUTTON_DOWN
                                                                           : RawInput::BUTTON_UP,
                                           at, event.modifiers, button));
                }
                break;
            }
            case PAGE_RESIZE: pushResize(event); break;
            // A page that loses the focus hears no releases: the input state lets go of what is down.
            case PAGE_FOCUS_LOST: push(RawInput::of(RawInput::FOCUS_LOST)); break;
            default: break;
        }
    }
    return 0;
}

void BrowserInput::pushResize(const PageEvent &event) {
    // Written as a negated range so that NaN, which fails every comparison, is rejected too. The
    // upper bound keeps the casts to int below in range.
    if (!(event.width >= 1 && event.width <= 1e6 && event.height >= 1 && event.height <= 1e6)) return;
    int width = static_cast<int>(event.width), height = static_cast<int>(event.height);
    const DisplayGeometry &grid = display.getGeometry();
    // Whole cells of the configured size, as the window counts them.
    long columns = static_cast<long>(width) * grid.horizontal_chars / std::max(1, grid.horizontal_pixels);
    // Multiplies before dividing to keep the precision, then rounds down: with 24 rows in 600
    // pixels, a height of 710 gives 28 rows. The max keeps the divisor from being zero.
    long rows = static_cast<long>(height) * grid.vertical_chars / std::max(1, grid.vertical_pixels);
    push(RawInput::resize(width, height, static_cast<int>(columns), static_cast<int>(rows)));
}

// emscripten_sleep returns control to the browser for about 10 ms; a plain busy wait would keep
// the page from handling the very key events awaited.
void BrowserInput::waitForDevice() { emscripten_sleep(10); }

// On false view_pos keeps its old value.
bool BrowserInput::getPointer(Vector &view_pos) const {
    double at[2];
    if (!zk_browser_pointer(at)) return false;
    view_pos = Vector(static_cast<float>(at[0]), static_cast<float>(at[1]));
    return true;
}

}  // namespace zk
