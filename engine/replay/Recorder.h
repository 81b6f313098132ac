#pragma once

#include "Recording.h"
#include "RecordingWriter.h"

#include <functional>
#include <string>

namespace zk {

class Event;

// Records a run ("ZELKOR_RECORD=FILE") or replays one ("ZELKOR_REPLAY=FILE"): the random seed, the
// keyboard and mouse events the input manager delivered at each step, and the path search turns
// of each step, so that a replay takes the same course whatever the clock says. The game manager
// starts and ends it with the run; the input manager and the path manager ask it at each step.
class Recorder {
  public:
    static Recorder &getInstance();

    // Files for the next begin, taking the place of the environment variables ("" goes back to
    // them). Both are forgotten at end.
    void setRecordFile(std::string path);
    void setReplayFile(std::string path);

    // Starts recording or replaying when asked to. Returns 0 (also when neither is asked), or -1
    // after a log line when both are asked, networking is on, or the file cannot be written or read.
    int begin(bool networking);
    // Writes the end of a recording (the number of steps ended so far) and stops recording or
    // replaying.
    void end();

    bool isRecording() const;
    bool isReplaying() const;

    // The seed the run uses: the recorded one when replaying, else seed, which a recording notes.
    int useSeed(int seed);

    // Notes an event the input manager delivered in the current step.
    void recordInput(const Event *p_event);
    // Notes how many search turns the path manager ran in the current step.
    void recordPathWork(int turns);
    // Writes the current step's line (when it has anything) and starts the next step. When the
    // recording cannot be written, says so once and stops recording; the run goes on.
    void endStep(int step);

    // Sends the events recorded for step, in their order, through deliver.
    void replayStep(int step, const std::function<void(const Event *)> &deliver);
    // The search turns recorded for step (0 when none).
    int getPathWork(int step) const;
    // The recording being replayed (empty when not replaying).
    const Recording &getReplay() const;
    // True once a replay has run every step of its recording.
    bool replayOver(int step_count) const;

    // Called with the step number at each replayed step, before its events; for test helpers.
    void setStepWatch(std::function<void(int)> watch);

  private:
    Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    enum Mode { IDLE, RECORDING, REPLAYING };

    // Says once (in the log, and on standard error when that is not a terminal) that the recording
    // cannot be written, and stops recording.
    void stopRecording(const char *operation);

    Mode mode;
    std::string record_file;
    std::string replay_file;
    // The file being recorded to.
    std::string recording_path;
    Recording replay;
    RecordingWriter writer;
    Recording::Step current;
    int steps_ended;
    std::function<void(int)> step_watch;
};

}  // namespace zk
