/*
 * Parses the text of a recording into a Recording, strictly, and names the line and the reason
 * when it fails. readFile loads the file and hands its text to read, which walks the lines in a
 * fixed order: format, seed, steps, end. Each step line goes to readStep, which cuts it at the
 * semicolons and passes the pieces to readItem. Results are gathered in local objects and handed
 * over only when the whole text has been accepted, so a caller does not get half a recording.
 */
#include "RecordingReader.h"

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "LogManager.h"
#include "ReadableFile.h"

#include <algorithm>  // std::max
#include <climits>
#include <cmath>    // std::isfinite
#include <cstdlib>  // std::strtoll, std::strtof
#include <sstream>
#include <vector>

namespace zk {

namespace {

// Compared with the first word of the format line and quoted in the error when that line is wrong.
const char *const FORMAT_NAME = "zelkor-recording";

// Splits at runs of blanks, so extra spaces or tabs between words do not matter. Text with nothing
// but blanks gives an empty list, which callers check before they use the first word.
std::vector<std::string> wordsOf(const std::string &text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// A negative number is stored in value before it is refused, so value counts only when this
// returns true.
bool countOf(const std::string &word, int &value) { return Recording::intOf(word, value) && value >= 0; }

// The whole word must be used up: "10.5" passes and "10.5x" does not. A number too large for a
// float becomes infinite and is refused. value is written even on failure.
bool floatOf(const std::string &word, float &value) {
    if (word.empty()) return false;
    char *p_end = nullptr;
    value = std::strtof(word.c_str(), &p_end);
    // A pointer is always somewhere: no infinities, no NaN.
    return p_end == word.c_str() + word.size() && std::isfinite(value);
}

// The value named word (its index in names) or written as a number; false for anything else.
bool valueOf(const std::string &word, const std::vector<std::string> &names, int &value) {
    // The position of a name is its value, so "released" among the keyboard actions gives 1.
    for (size_t i = 0; i < names.size(); i++) {
        if (names[i] == word) {
            value = static_cast<int>(i);
            return true;
        }
    }
    return Recording::intOf(word, value);
}

// The order is the numbering: replayStep casts these positions to EventKeyboardAction, so a word
// moved or inserted here changes what existing recordings mean.
const std::vector<std::string> KEYBOARD_ACTIONS = {"pressed", "released", "down"};
// Ordered by value like the keyboard actions, for the cast to EventMouseAction.
const std::vector<std::string> MOUSE_ACTIONS = {"clicked", "pressed", "moved", "released", "wheel"};

// Reads the optional words after an item's required ones: modifiers, "repeat" for keys, "up" or
// "down" for the wheel. Returns false, naming the word in error, for any other.
bool readFlags(const std::vector<std::string> &words, size_t first, bool keyboard, Recording::Input &input,
               std::string &error) {
    // In "mouse clicked left 10.5 3.25 ctrl" the required words are 0 to 4, so first is 5 and the
    // loop sees just "ctrl". A modifier given twice changes nothing; of several wheel words the
    // last one counts.
    for (size_t i = first; i < words.size(); i++) {
        const std::string &word = words[i];
        if (word == "shift") {
            input.modifiers |= SHIFT_MODIFIER;
        } else if (word == "ctrl") {
            input.modifiers |= CTRL_MODIFIER;
        } else if (word == "alt") {
            input.modifiers |= ALT_MODIFIER;
        } else if (keyboard && word == "repeat") {
            input.repeat = true;
        } else if (!keyboard && (word == "up" || word == "down")) {
            input.wheel = word == "up" ? 1 : -1;
        } else {
            error = "unknown word '" + word + "' after " + words[0];
            return false;
        }
    }
    return true;
}
// "none" is not listed because readItem handles it apart, as UNDEFINED_MOUSE_BUTTON.
const std::vector<std::string> MOUSE_BUTTONS = {"left", "right", "middle"};

}  // namespace

// Adds one item to step. Input items are built in a local Input and appended only once every word
// has been accepted, which keeps the delivery order. On failure the caller must drop the step,
// since earlier items are already in it.
int RecordingReader::readItem(const std::string &item, Recording::Step &step, std::string &error) {
    std::vector<std::string> words = wordsOf(item);
    if (words.empty()) {
        error = "empty item";
        return -1;
    }
    const std::string &kind = words[0];
    Recording::Input input;
    if (kind == "key") {
        if (words.size() < 3) {
            error = "'key' takes a key and an action, not '" + item + "'";
            return -1;
        }
        if (!Recording::keyOf(words[1], input.key)) {
            error = "unknown key '" + words[1] + "'";
            return -1;
        }
        if (!valueOf(words[2], KEYBOARD_ACTIONS, input.keyboard_action)) {
            error = "unknown key action '" + words[2] + "'";
            return -1;
        }
        if (!readFlags(words, 3, true, input, error)) return -1;
    } else if (kind == "mouse") {
        if (words.size() < 5) {
            error = "'mouse' takes an action, a button and a position, not '" + item + "'";
            return -1;
        }
        input.is_mouse = true;
        if (!valueOf(words[1], MOUSE_ACTIONS, input.mouse_action)) {
            error = "unknown mouse action '" + words[1] + "'";
            return -1;
        }
        // Set before the test so that "none", which skips the lookup, ends up with this value.
        input.mouse_button = Mouse::UNDEFINED_MOUSE_BUTTON;
        if (words[2] != "none" && !valueOf(words[2], MOUSE_BUTTONS, input.mouse_button)) {
            error = "unknown mouse button '" + words[2] + "'";
            return -1;
        }
        if (!floatOf(words[3], input.x) || !floatOf(words[4], input.y)) {
            error = "bad mouse position '" + words[3] + " " + words[4] + "'";
            return -1;
        }
        if (!readFlags(words, 5, false, input, error)) return -1;
    } else if (kind == "text") {
        // Read as an int because countOf works on ints, then converted once the range is known to
        // fit.
        int code = 0;
        // Surrogates and values beyond Unicode are no typed character.
        if (words.size() != 2 || !countOf(words[1], code) || code > 0x10ffff ||
            (code >= 0xd800 && code <= 0xdfff)) {
            error = "'text' takes a code point, not '" + item + "'";
            return -1;
        }
        input.is_text = true;
        input.code = static_cast<char32_t>(code);
    } else if (kind == "resize") {
        if (words.size() != 5 || !countOf(words[1], input.width) || !countOf(words[2], input.height) ||
            !countOf(words[3], input.columns) || !countOf(words[4], input.rows)) {
            error = "'resize' takes a width, a height, columns and rows, not '" + item + "'";
            return -1;
        }
        input.is_resize = true;
    } else if (kind == "path") {
        if (words.size() != 2 || !countOf(words[1], step.path_work)) {
            error = "'path' takes a count of search turns, not '" + item + "'";
            return -1;
        }
        // Path work is a property of the step and not an event, so it returns before the push_back
        // below.
        return 0;
    } else {
        error = "unknown item '" + kind + "'";
        return -1;
    }
    step.inputs.push_back(input);
    return 0;
}

// Cuts "12 key P pressed; key P down" at the first space into the number 12 and the items. The
// first semicolon is at index 13 of the items, so the second piece starts at 14 with a blank that
// wordsOf drops. A line that starts with a space has an empty number and is refused.
int RecordingReader::readStep(const std::string &line, Recording::Step &step, std::string &error) {
    size_t blank = line.find(' ');
    std::string number = line.substr(0, blank);
    if (!countOf(number, step.step)) {
        error = "expected a step number, 'end N' or a comment, not '" + line + "'";
        return -1;
    }
    if (blank == std::string::npos) {
        error = "step " + number + " has nothing in it";
        return -1;
    }
    std::string items = line.substr(blank + 1);
    bool has_path = false;
    size_t start = 0;
    while (true) {
        size_t semicolon = items.find(';', start);
        std::string item =
            items.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
        std::vector<std::string> item_words = wordsOf(item);
        bool is_path = !item_words.empty() && item_words[0] == "path";
        // A step holds a single path count, so a second path item would silently replace the
        // first.
        if (is_path && has_path) {
            error = "step " + number + " has two path items";
            return -1;
        }
        has_path = has_path || is_path;
        if (readItem(item, step, error) != 0) return -1;
        // Tested after the piece has been read, so the text behind the last semicolon is an item
        // too. A line ending in a semicolon therefore fails with "empty item".
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return 0;
}

int RecordingReader::read(const std::string &text, Recording &recording, std::string &error) {
    // Emptied at the start, so after a failure the caller holds an empty recording and not an
    // older one.
    recording = Recording();
    Recording result;
    enum { HEADER, SEED, STEPS, DONE } expect = HEADER;
    int line_number = 0;
    auto fail = [&](const std::string &why) {
        error = "line " + std::to_string(std::max(1, line_number)) + ": " + why;
        return -1;
    };

    size_t pos = 0;
    while (pos < text.size()) {
        size_t newline = text.find('\n', pos);
        std::string line = text.substr(pos, newline == std::string::npos ? std::string::npos : newline - pos);
        // A last line without a newline is still read, and pos then ends the loop.
        pos = newline == std::string::npos ? text.size() : newline + 1;
        line_number++;
        // Accepts files whose lines end in a carriage return and a newline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Comes after the count, so skipped lines keep the numbers in messages right, and before
        // the order check, so comments may stand even above the format line or below the end line.
        if (line.empty() || line[0] == '#') continue;
        if (line.find('\0') != std::string::npos) return fail("holds a NUL byte");

        std::vector<std::string> words = wordsOf(line);
        if (expect == HEADER) {
            if (words.size() != 2 || words[0] != FORMAT_NAME) {
                return fail(std::string("expected '") + FORMAT_NAME + " " +
                            std::to_string(Recording::VERSION) + "', not '" + line + "'");
            }
            // Checked apart from the format name, so that a recording of another version gets a
            // message of its own.
            int version = 0;
            if (!Recording::intOf(words[1], version) || version != Recording::VERSION) {
                return fail("version '" + words[1] + "' cannot be read (this engine reads version " +
                            std::to_string(Recording::VERSION) + ")");
            }
            expect = SEED;
        } else if (expect == SEED) {
            int seed = 0;
            if (words.size() != 2 || words[0] != "seed" || !Recording::intOf(words[1], seed))
                return fail("expected 'seed N', not '" + line + "'");
            result.setSeed(seed);
            expect = STEPS;
        } else if (expect == DONE) {
            return fail("text after the end line");
        } else if (!words.empty() && words[0] == "end") {
            int end = 0;
            if (words.size() != 2 || !countOf(words[1], end))
                return fail("expected 'end N' with the number of steps, not '" + line + "'");
            // The end is a number of steps, so the last step must be below it: with "end 500",
            // step 499 is fine and step 500 is refused. A run without any recorded step may end at
            // any count from 0.
            if (!result.getSteps().empty() && result.getSteps().back().step >= end) {
                return fail("the run ends at step " + words[1] + " but step " +
                            std::to_string(result.getSteps().back().step) + " was recorded");
            }
            result.setEnd(end);
            expect = DONE;
        } else {
            Recording::Step step;
            std::string why;
            if (readStep(line, step, why) != 0) return fail(why);
            // addStep refuses a repeated number as well as a lower one, so both end up here.
            if (result.addStep(step) != 0) {
                return fail("step " + std::to_string(step.step) + " comes after step " +
                            std::to_string(result.getSteps().back().step));
            }
        }
    }
    // Running out of text before the end line is an error even when each line was good, because
    // the length of the run is then unknown. The message names the first part still awaited.
    if (expect != DONE) {
        const char *missing = expect == HEADER ? "the format line"
                              : expect == SEED ? "the seed line"
                                               : "the end line";
        return fail(std::string("the recording stops here without ") + missing + " (cut short?)");
    }
    recording = result;
    error.clear();
    return 0;
}

int RecordingReader::readFile(const std::string &path, Recording &recording) {
    LogManager &log = LogManager::getInstance();
    ReadableFile file;
    std::string text;
    // readAll runs only after a successful open, and the file's status then tells which of the two
    // messages fits.
    if (file.open(path, RECORDING_FILE_LIMIT) != 0 || file.readAll(text) != 0) {
        if (file.getStatus() == ReadableFile::NOT_OPENED) {
            log.writeLog("RecordingReader::readFile(): Error! cannot open recording '%s'.", path.c_str());
        } else {
            log.writeLog("RecordingReader::readFile(): Error! recording '%s' is %s.", path.c_str(),
                         file.getProblem().c_str());
        }
        return -1;
    }
    std::string error;
    if (read(text, recording, error) != 0) {
        log.writeLog("RecordingReader::readFile(): Error! recording '%s', %s.", path.c_str(), error.c_str());
        return -1;
    }
    return 0;
}

}  // namespace zk
