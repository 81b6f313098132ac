/*
 * Feeds the game the recorded events of the current step instead of the device's, while pointer
 * queries still go to the device.
 */
#include "ReplayInput.h"

#include "GameManager.h"
#include "Recorder.h"

namespace zk {

ReplayInput::ReplayInput(InputSource &device) : device(device) {}

int ReplayInput::poll(const Sink &send) {
    // A negative result from the device ends the poll before any recorded event is sent.
    if (device.poll([](const Event *) {}) < 0) return -1;
    Recorder::getInstance().replayStep(GameManager::getInstance().getStepCount(), send);
    return 0;
}

bool ReplayInput::getPointer(Vector &view_pos) const { return device.getPointer(view_pos); }

int ReplayInput::waitForKey(const std::function<bool()> &give_up, int held_key) {
    (void)give_up;
    (void)held_key;
    return -1;
}

}  // namespace zk
