/*
 * Turns a run into a recording, or feeds a recording back into a run, through one shared object.
 * begin picks the mode, useSeed then settles the seed, and endStep writes out the step that
 * recordInput and recordPathWork have been filling. In a replay, replayStep and getPathWork look
 * the same data up by step number instead. A failed write drops the mode back to IDLE, so later
 * recording calls do nothing while the run goes on.
 */
#include "Recorder.h"

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventResize.h"
#include "EventText.h"
#include "LogManager.h"
#include "RecordingReader.h"

#include <cstdlib>   // std::getenv
#include <unistd.h>  // isatty, STDERR_FILENO

namespace zk {

namespace {

// A path set in code wins over the environment variable. An unset variable gives an empty string,
// which begin takes as not asked for, just like a variable set to nothing.
std::string fileOf(const std::string &set, const char *variable) {
    if (!set.empty()) return set;
    const char *value = std::getenv(variable);
    return value ? value : "";
}

}  // namespace

Recorder::Recorder() : mode(IDLE), steps_ended(0) {}

Recorder &Recorder::getInstance() {
    static Recorder recorder;
    return recorder;
}

void Recorder::setRecordFile(std::string path) { record_file = path; }

void Recorder::setReplayFile(std::string path) { replay_file = path; }

// Clears what an earlier run left before any check, so a return of -1 leaves the mode IDLE.
int Recorder::begin(bool networking) {
    LogManager &log = LogManager::getInstance();
    mode = IDLE;
    current = Recording::Step();
    steps_ended = 0;
    std::string record_path = fileOf(record_file, "ZELKOR_RECORD");
    std::string replay_path = fileOf(replay_file, "ZELKOR_REPLAY");
    if (record_path.empty() && replay_path.empty()) return 0;
    if (!record_path.empty() && !replay_path.empty()) {
        log.writeLog("Recorder::begin(): Error! cannot record '%s' and replay '%s' in one run.",
                     record_path.c_str(), replay_path.c_str());
        return -1;
    }
    if (networking) {
        // What arrives over the network is not recorded, so such a run could not be replayed.
        log.writeLog(
            "Recorder::begin(): Error! recording and replay do not work with networking; "
            "set networking:false.");
        return -1;
    }
    if (!record_path.empty()) {
        if (writer.open(record_path) != 0) return -1;
        recording_path = record_path;
        mode = RECORDING;
        log.writeLog(1, "Recorder::begin(): recording to '%s'.", record_path.c_str());
        return 0;
    }
    if (RecordingReader::readFile(replay_path, replay) != 0) return -1;
    mode = REPLAYING;
    log.writeLog(1, "Recorder::begin(): replaying '%s' (%d steps).", replay_path.c_str(), replay.getEnd());
    return 0;
}

// The end line comes first, while the mode still tells that a recording is open. Emptying replay
// destroys its steps, so a pointer from findStep must not be used after this call.
void Recorder::end() {
    if (mode == RECORDING && writer.writeEnd(steps_ended) != 0) stopRecording("end");
    mode = IDLE;
    replay = Recording();
    current = Recording::Step();
    record_file.clear();
    replay_file.clear();
    step_watch = nullptr;
}

bool Recorder::isRecording() const { return mode == RECORDING; }

bool Recorder::isReplaying() const { return mode == REPLAYING; }

// Belongs after begin and before the first endStep, because RecordingReader accepts step lines
// only after the seed line. A replay ignores the seed passed in.
int Recorder::useSeed(int seed) {
    if (mode == REPLAYING) return replay.getSeed();
    if (mode == RECORDING && writer.writeStart(seed) != 0) stopRecording("useSeed");
    return seed;
}

void Recorder::stopRecording(const char *operation) {
    LogManager &log = LogManager::getInstance();
    // Once, not at every step: the game plays on without its recording. Standard error hears it
    // too unless it is the terminal the game may be drawing in.
    bool echo = isatty(STDERR_FILENO) == 0;
    if (echo) log.setEcho(stderr);
    log.writeLog("Recorder::%s(): Error! cannot write recording '%s' (%s); recording stopped.", operation,
                 recording_path.c_str(), writer.getError().c_str());
    if (echo) log.setEcho(nullptr);
    // The message above takes its reason from the writer, so closing waits until it is logged.
    writer.close();
    mode = IDLE;
}

void Recorder::recordInput(const Event *p_event) {
    Recording::Input input;
    // Events that inputOf does not know are left out, so a replay does not deliver them.
    if (mode == RECORDING && Recording::inputOf(p_event, input)) current.inputs.push_back(input);
}

void Recorder::recordPathWork(int turns) {
    // Set, not added: a second call within one step replaces the first count.
    if (mode == RECORDING) current.path_work = turns;
}

void Recorder::endStep(int step) {
    if (mode != RECORDING) return;
    current.step = step;
    if (writer.writeStep(current) != 0) {
        stopRecording("endStep");
        return;
    }
    current = Recording::Step();
    // After step 499 this is 500, the number that end writes as the length of the run.
    steps_ended = step + 1;
}

// Each event lives on the stack for the length of its deliver call, so a receiver must copy what
// it wants to keep. deliver must not call end, which would destroy the list this loop is walking.
void Recorder::replayStep(int step, const std::function<void(const Event *)> &deliver) {
    if (mode != REPLAYING) return;
    if (step_watch) step_watch(step);
    const Recording::Step *p_step = replay.findStep(step);
    if (!p_step) return;
    for (const Recording::Input &input : p_step->inputs) {
        if (input.is_text) {
            EventText text(input.code);
            deliver(&text);
        } else if (input.is_resize) {
            EventResize resize(input.width, input.height, input.columns, input.rows);
            deliver(&resize);
        } else if (input.is_mouse) {
            EventMouse mouse;
            mouse.setMouseAction(static_cast<EventMouseAction>(input.mouse_action));
            mouse.setMouseButton(static_cast<Mouse::Button>(input.mouse_button));
            mouse.setMousePosition(Vector(input.x, input.y));
            mouse.setModifiers(input.modifiers);
            mouse.setWheel(input.wheel);
            deliver(&mouse);
        } else {
            EventKeyboard keyboard;
            keyboard.setKey(static_cast<Keyboard::Key>(input.key));
            keyboard.setKeyboardAction(static_cast<EventKeyboardAction>(input.keyboard_action));
            keyboard.setRepeat(input.repeat);
            keyboard.setModifiers(input.modifiers);
            deliver(&keyboard);
        }
    }
}

int Recorder::getPathWork(int step) const {
    const Recording::Step *p_step = replay.findStep(step);
    return p_step ? p_step->path_work : 0;
}

const Recording &Recorder::getReplay() const { return replay; }

// With an end of 500, a step count of 499 still has a step to run and 500 is over.
bool Recorder::replayOver(int step_count) const { return mode == REPLAYING && step_count >= replay.getEnd(); }

void Recorder::setStepWatch(std::function<void(int)> watch) { step_watch = watch; }

}  // namespace zk
