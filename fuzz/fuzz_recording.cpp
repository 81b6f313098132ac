// Feeds arbitrary text to the recording reader. Whatever it accepts must survive a round trip
// through the writer's text unchanged; whatever it refuses must come with a line number.

#include "FuzzSupport.h"
#include "RecordingReader.h"
#include "RecordingWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    zkfuzz::quietLog(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    zk::Recording recording;
    std::string error;
    if (zk::RecordingReader::read(text, recording, error) != 0) {
        zkfuzz::check(error.rfind("line ", 0) == 0, "error without a line", error);
        zkfuzz::check(recording.getSteps().empty() && recording.getEnd() == 0, "refused text left steps");
        return 0;
    }
    std::string written = zk::RecordingWriter::textOf(recording);
    zk::Recording again;
    zkfuzz::check(zk::RecordingReader::read(written, again, error) == 0, "written text refused", error);
    zkfuzz::check(again.getSeed() == recording.getSeed() && again.getEnd() == recording.getEnd(),
                  "seed or end");
    // Steps with nothing in them are not written; every other step comes back equal.
    size_t j = 0;
    for (const zk::Recording::Step &step : recording.getSteps()) {
        if (step.inputs.empty() && step.path_work == 0) continue;
        zkfuzz::check(j < again.getSteps().size() && again.getSteps()[j] == step, "step changed",
                      std::to_string(step.step));
        j++;
    }
    zkfuzz::check(j == again.getSteps().size(), "steps added");
    return 0;
}
