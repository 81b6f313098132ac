/*
 * Answers each input request at once with nothing, without calling the sink or blocking.
 */
#include "HeadlessInput.h"

#include "LogManager.h"

namespace zk {

HeadlessInput::HeadlessInput() {
    LogManager::getInstance().writeLog(1, "InputManager::startUp(): not doing input since in headless mode.");
}

int HeadlessInput::poll(const Sink &send) {
    (void)send;
    return 0;
}

// view_pos is left unchanged.
bool HeadlessInput::getPointer(Vector &view_pos) const {
    (void)view_pos;
    return false;
}

// Returns -1 immediately, without consulting give_up.
int HeadlessInput::waitForKey(const std::function<bool()> &give_up, int held_key) {
    (void)give_up;
    (void)held_key;
    return -1;
}

}  // namespace zk
