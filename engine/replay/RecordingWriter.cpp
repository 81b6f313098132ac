/*
 * Turns a recording into lines of text, either one at a time into a file or all at once into a
 * string. For a file the order is open, writeStart, writeStep as the steps come, then writeEnd,
 * which commits the file; close gives it up instead. The write methods pass their lines to
 * writeLine, which keeps the reason of a failed write in error. stepLine builds the step lines for
 * both routes.
 */
#include "RecordingWriter.h"

#include "EventKeyboard.h"
#include "LogManager.h"

#include <cstdio>   // std::snprintf
#include <cstdlib>  // std::strtof

namespace zk {

namespace {

// A word's position is the value it stands for, so the order must follow the action values: 2 is
// written as down.
const char *const KEYBOARD_ACTIONS[] = {"pressed", "released", "down"};
const char *const MOUSE_ACTIONS[] = {"clicked", "pressed", "moved", "released", "wheel"};
const int MOUSE_ACTION_COUNT = 5;

// The optional words after an item: the modifiers held.
std::string modifierWords(int modifiers) {
    std::string words;
    if (modifiers & SHIFT_MODIFIER) words += " shift";
    if (modifiers & CTRL_MODIFIER) words += " ctrl";
    if (modifiers & ALT_MODIFIER) words += " alt";
    return words;
}
const char *const MOUSE_BUTTONS[] = {"left", "right", "middle"};

// The shortest decimal text that reads back as exactly f, so that a replay puts the pointer in the
// very same place.
std::string floatText(float f) {
    char buffer[64];
    // Tries one more digit until the text reads back equal: 2.25 gives 2, then 2.2, and stops at
    // 2.25. Nine significant digits are enough for any finite float.
    for (int digits = 1; digits <= 9; digits++) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buffer, nullptr) == f) break;
    }
    return buffer;
}

std::string nameOf(int value, const char *const *names, int count) {
    // Values this version has no name for are kept as numbers, which the reader takes back.
    return (value >= 0 && value < count) ? names[value] : std::to_string(value);
}

}  // namespace

RecordingWriter::RecordingWriter() = default;

RecordingWriter::~RecordingWriter() = default;

int RecordingWriter::open(const std::string &new_path) {
    path = new_path;
    error.clear();
    if (file.open(path) != 0) {
        LogManager::getInstance().writeLog("RecordingWriter::open(): Error! cannot write recording '%s'.",
                                           path.c_str());
        return -1;
    }
    return 0;
}

bool RecordingWriter::isOpen() const { return file.isOpen(); }

// Line and newline go out in one write call. When no file is open it returns -1 and leaves error
// as it was.
int RecordingWriter::writeLine(const std::string &line) {
    if (!file.isOpen()) return -1;
    std::string whole = line + "\n";
    if (file.write(whole.data(), whole.size()) != 0) {
        error = file.getError();
        return -1;
    }
    return 0;
}

void RecordingWriter::close() { file.abandon(); }

const std::string &RecordingWriter::getTemporaryName() const { return file.getTemporaryName(); }

const std::string &RecordingWriter::getError() const { return error; }

int RecordingWriter::writeStart(int seed) {
    if (writeLine("zelkor-recording " + std::to_string(Recording::VERSION)) != 0) return -1;
    return writeLine("seed " + std::to_string(seed));
}

int RecordingWriter::writeStep(const Recording::Step &step) {
    // Skipped steps leave gaps in the numbering, which is harmless as each line carries its own
    // step number. A closed file is still reported.
    if (step.inputs.empty() && step.path_work == 0) return file.isOpen() ? 0 : -1;
    return writeLine(stepLine(step));
}

int RecordingWriter::writeEnd(int end) {
    if (writeLine("end " + std::to_string(end)) != 0) {
        // writeLine has already copied the reason into error, so it outlives the abandoned file.
        file.abandon();
        return -1;
    }
    if (file.commit() != 0) {
        error = file.getError();
        return -1;
    }
    return 0;
}

// Inputs are joined by semicolons, with the path work last: step 12 with text code 97 and path
// work 40 gives "12 text 97; path 40", and without the input "12 path 40".
std::string RecordingWriter::stepLine(const Recording::Step &step) {
    std::string line = std::to_string(step.step);
    const char *separator = " ";
    for (const Recording::Input &input : step.inputs) {
        line += separator;
        separator = "; ";
        if (input.is_text) {
            line += "text " + std::to_string(static_cast<unsigned long>(input.code));
        } else if (input.is_resize) {
            line += "resize " + std::to_string(input.width) + " " + std::to_string(input.height) + " " +
                    std::to_string(input.columns) + " " + std::to_string(input.rows);
        } else if (input.is_mouse) {
            // -1 means no button and is caught here, as nameOf would write it as a number.
            std::string button =
                input.mouse_button == -1 ? "none" : nameOf(input.mouse_button, MOUSE_BUTTONS, 3);
            line += "mouse " + nameOf(input.mouse_action, MOUSE_ACTIONS, MOUSE_ACTION_COUNT) + " " + button +
                    " " + floatText(input.x) + " " + floatText(input.y) + modifierWords(input.modifiers);
            // Only the sign of wheel is written; zero adds no word.
            if (input.wheel != 0) line += input.wheel > 0 ? " up" : " down";
        } else {
            line += "key " + Recording::keyName(input.key) + " " +
                    nameOf(input.keyboard_action, KEYBOARD_ACTIONS, 3);
            if (input.repeat) line += " repeat";
            line += modifierWords(input.modifiers);
        }
    }
    if (step.path_work != 0) line += separator + std::string("path ") + std::to_string(step.path_work);
    return line;
}

std::string RecordingWriter::textOf(const Recording &recording) {
    std::string text = "zelkor-recording " + std::to_string(Recording::VERSION) + "\n";
    text += "seed " + std::to_string(recording.getSeed()) + "\n";
    for (const Recording::Step &step : recording.getSteps()) {
        // The same test as in writeStep: both must change together, or the string and the file
        // would differ.
        if (!step.inputs.empty() || step.path_work != 0) text += stepLine(step) + "\n";
    }
    text += "end " + std::to_string(recording.getEnd()) + "\n";
    return text;
}

}  // namespace zk
