#pragma once

#include <string>
#include <vector>

namespace zk {

class Event;

// A recorded run: the random seed it used, what the input manager delivered at each step that had
// input, how many path search turns each step ran, and how many steps the run lasted. Written and
// read as text (RecordingWriter, RecordingReader), version 1:
//
//   zelkor-recording 1
//   seed 1734302837
//   12 key P pressed; key P down
//   40 mouse moved none 10.5 3.25; mouse clicked left 10.5 3.25 ctrl
//   41 key D pressed repeat; text 233; mouse wheel none 4 2 down; resize 800 600 80 24; path 120
//   end 500
//
// The first line names the format and its version, the second the seed. Then one line per step
// that had input or path work: the step number (increasing, below the end) and its items separated
// by "; ", in delivery order. "key NAME ACTION": NAME is the key's name (A, SPACE, F10, NUM0, ...)
// or its number for keys without one, ACTION pressed, released or down, then "repeat" for an
// auto-repeated press and the modifiers held ("shift", "ctrl", "alt"). "mouse ACTION BUTTON X Y":
// ACTION clicked, pressed, moved, released or wheel, BUTTON left, right, middle or none, X and Y the
// position in view cells, then the modifiers and, for wheel, "up" or "down". "text CODE": a typed
// character, its code point in decimal. "resize WIDTH HEIGHT COLUMNS ROWS": the new size in pixels
// and cells. "path N": the search turns the path manager ran. The words after the required ones
// are left out when they say nothing, so recordings made before they existed read the same. The last line,
// "end N", gives the number of steps; a recording without it is cut short. Empty lines and lines starting
// with '#' are ignored.
class Recording {
  public:
    static constexpr int VERSION = 1;

    // One keyboard, mouse, text or resize event as the input manager delivered it.
    struct Input {
        bool is_mouse = false;
        bool is_text = false;
        bool is_resize = false;
        int key = -1;  // keyboard: key, action and whether it is a repeat
        int keyboard_action = -1;
        bool repeat = false;
        int modifiers = 0;      // keyboard and mouse: a mask of Modifier values
        int mouse_action = -1;  // mouse: action, button, position, wheel
        int mouse_button = -1;
        float x = 0, y = 0;
        int wheel = 0;
        char32_t code = 0;                                 // text
        int width = 0, height = 0, columns = 0, rows = 0;  // resize
        bool operator==(const Input &other) const;
    };
    // What one step delivered, in order, and the path search turns it ran.
    struct Step {
        int step = 0;
        std::vector<Input> inputs;
        int path_work = 0;
        bool operator==(const Step &other) const;
    };

    Recording();

    int getSeed() const;
    void setSeed(int new_seed);
    // Number of steps the run lasted.
    int getEnd() const;
    void setEnd(int new_end);
    // The steps with input or path work, in step order.
    const std::vector<Step> &getSteps() const;
    // Appends a step. Returns 0, or -1 (nothing added) when its number is not above the last one's.
    int addStep(const Step &step);
    // The recorded step with this number, or null when that step had nothing.
    const Step *findStep(int step) const;

    // The input an event of the input manager makes; false for events of other kinds.
    static bool inputOf(const Event *p_event, Input &input);
    // The name of a key in recordings (its enumerator's name, or its number).
    static std::string keyName(int key);
    // The key named name (or numbered); false when there is none.
    static bool keyOf(const std::string &name, int &key);
    // Reads a whole word of decimal digits, with an optional minus, that fits an int. Returns false
    // (value untouched) for anything else.
    static bool intOf(const std::string &word, int &value);

  private:
    int seed;
    int end;
    std::vector<Step> steps;
};

}  // namespace zk
