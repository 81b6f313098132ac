#include "RecordingInput.h"

#include "Recorder.h"

namespace zk {

RecordingInput::RecordingInput(InputSource &inner) : inner(inner) {}

int RecordingInput::poll(const Sink &send) {
    Recorder &recorder = Recorder::getInstance();
    return inner.poll([&](const Event *p_event) {
        recorder.recordInput(p_event);
        send(p_event);
    });
}

bool RecordingInput::getPointer(Vector &view_pos) const { return inner.getPointer(view_pos); }

int RecordingInput::waitForKey(const std::function<bool()> &give_up, int held_key) {
    // What resumes a pause is not part of the game's input.
    return inner.waitForKey(give_up, held_key);
}

bool RecordingInput::waitForInput(int timeout_ms, const std::function<bool()> &give_up) {
    // Waiting takes nothing: what came is recorded when the next step polls it.
    return inner.waitForInput(timeout_ms, give_up);
}

void RecordingInput::forgetKeysDown() { inner.forgetKeysDown(); }

}  // namespace zk
