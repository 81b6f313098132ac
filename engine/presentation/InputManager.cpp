/*
 * Turns whatever input the running display offers into engine events. Starting up obtains one
 * device and builds two sources on it, one that records and one that replays; each polling step
 * picks one of the two and passes the events it yields to the registered objects. Waiting, the
 * pointer query and key forgetting bypass that choice. All of them depend on the device existing,
 * so before a successful start they return at once without reading anything.
 */
#include "InputManager.h"

#include "DisplayManager.h"
#include "EventResize.h"
#include "Backends.h"
#include "GameManager.h"
#include "InputSource.h"
#include "LogManager.h"
#include "Recorder.h"
#include "RecordingInput.h"
#include "ReplayInput.h"
#include "WindowKeyCodes.h"

namespace zk {

InputManager::InputManager() { setType("InputManager"); }

InputManager::~InputManager() = default;

InputManager &InputManager::getInstance() {
    static InputManager input_manager;
    return input_manager;
}

int InputManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("InputManager::startUp(): Already started.");
        return 0;
    }
    DisplayManager &display = DisplayManager::getInstance();
    // Without a started display, makeInputWithoutDisplay may still supply a source, so a missing
    // display is an error only when that gives nothing. The two null checks below keep the two
    // causes apart in the log.
    p_device = display.isStarted() ? display.makeInput() : makeInputWithoutDisplay();
    if (!display.isStarted() && !p_device) {
        log.writeLog(
            "InputManager::startUp(): Error starting InputManager. DisplayManager must be started first.");
        return -1;
    }
    if (!p_device) {
        log.writeLog("InputManager::startUp(): Error! the display has no keyboard to read.");
        return -1;
    }
    // Both are built on the same device, so it has to be known to exist by this point.
    p_recording = std::make_unique<RecordingInput>(*p_device);
    p_replay = std::make_unique<ReplayInput>(*p_device);
    Manager::startUp();
    log.writeLog(5, "InputManager::startUp(): successfully started.");
    return 0;
}

void InputManager::shutDown() {
    // The reverse of startUp: the two sources go before the device they were built on.
    p_replay.reset();
    p_recording.reset();
    p_device.reset();
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "InputManager::shutDown(): successfully stopped.");
}

bool InputManager::isValid(std::string event_type) const {
    return event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT || event_type == TEXT_EVENT ||
           event_type == RESIZE_EVENT;
}

EventKeyboard InputManager::toEventKeyboard(int window_code, bool shift, bool control, bool alt) const {
    int key = engineKeyOf(window_code);
    LogManager::getInstance().writeLog(15, "InputManager::toEventKeyboard(): Keyboard event '%c' (%d)", key,
                                       window_code);
    EventKeyboard keyboard;
    keyboard.setKey(static_cast<Keyboard::Key>(key));
    keyboard.setModifiers((shift ? SHIFT_MODIFIER : 0) | (control ? CTRL_MODIFIER : 0) |
                          (alt ? ALT_MODIFIER : 0));
    return keyboard;
}

void InputManager::deliver(const Event *p_event) const {
    if (auto p_resize = dynamic_cast<const EventResize *>(p_event)) {
        LogManager::getInstance().writeLog(
            1, "InputManager::getInput(): resized to %dx%d cells (%dx%d pixels).", p_resize->getColumns(),
            p_resize->getRows(), p_resize->getWidth(), p_resize->getHeight());
    }
    onEvent(p_event);
}

int InputManager::getInput() const {
    if (!p_device) return 0;
    // Chosen anew on every call, so a replay may begin or end between two steps.
    InputSource &source = Recorder::getInstance().isReplaying() ? *p_replay : *p_recording;
    // Nobody is left to play or to quit: the game ends.
    GameManager &game_manager = GameManager::getInstance();
    int sent = 0;
    // A negative result ends the game, but events delivered before it are still counted in sent.
    // Game over is not set a second time when a handler has already set it.
    if (source.poll([this, &sent](const Event *p_event) {
            sent++;
            deliver(p_event);
        }) < 0 &&
        !game_manager.getGameOver())
        game_manager.setGameOver(true);
    return sent;
}

bool InputManager::waitForInput(int timeout_ms) const {
    // A replay's input is in its file: waiting would only slow it down.
    if (!p_device || Recorder::getInstance().isReplaying()) return true;
    return p_recording->waitForInput(timeout_ms, [] { return stopPending(); });
}

bool InputManager::getPointer(Vector &view_pos) const { return p_device && p_device->getPointer(view_pos); }

int InputManager::waitForKey(const std::function<bool()> &give_up, int held_key) {
    if (!p_device || Recorder::getInstance().isReplaying()) return -1;
    return p_device->waitForKey(give_up, held_key);
}

void InputManager::forgetKeysDown() const {
    if (p_device) p_device->forgetKeysDown();
}

}  // namespace zk
