#pragma once

// Input played the same way into a window (xdotool under the test X server) and into a terminal
// (tmux), and the events both must deliver, written as one transcript.

#include "Event.h"

#include <ostream>
#include <string>
#include <vector>

namespace zktest {

// One thing a player does, spelt for both backends, and what the game must be told.
struct InputScript {
    const char *name;
    // xdotool's arguments, with the pointer over cell (5, 3) of a 1024x768 window of 80x24 cells;
    // "%WINDOW" stands for the window's id. "" where a window has no such input (a paste).
    const char *xdotool;
    // tmux's command for a pane of 80x24 cells running the program: send-keys, a paste, a resize.
    const char *tmux;
    // The events, as comparableInput gives them.
    const char *expected;
    // Only the typed text is compared: a window also names the physical keys that typed it (a '<'
    // is Shift and the comma key), which a terminal never learns.
    bool text_only;
    // The window side holds the key down until its auto-repeat came, then lets it go (xdotool is
    // then "keydown KEY", and the key is let go by "keyup KEY").
    bool hold;
};

// Every script, each to be played in both backends.
const std::vector<InputScript> &inputScripts();
// Teaches GoogleTest to print a script by its name.
void PrintTo(const InputScript &script, std::ostream *os);

// The tap that follows every script: once its events are in, the script's are all in.
const char *const SENTINEL_XDOTOOL = "key z";
const char *const SENTINEL_TMUX = "send-keys -t zk z";
const char *const SENTINEL_EXPECTED = "Z+ 'z' Z-";
const char *const SENTINEL_TEXT = "'z'";

// One event as a word: "Home+" pressed, "W+r" pressed as a repeat, "W-" released, "W=" held, with
// "/s", "/c", "/a" for Shift, Ctrl, Alt; "'é'" text; "click0@5,3", "release0@5,3", "held0@5,3",
// "move@5,3", "wheel+1@5,3" with the cell under the pointer; "resize1280x960/100x30" in pixels and
// cells.
std::string describeInput(const zk::Event *p_event);

// The words two backends must agree on, blank-separated: without hold reports (KEY_DOWN, PRESSED),
// pointer moves and the modifier keys' own presses and releases, which only a window sends, and with
// a run of one key's auto-repeats counted as one (a window and a terminal repeat at their own
// rates). With text_only, only the text.
std::string comparableInput(const std::vector<std::string> &words, bool text_only);

}  // namespace zktest
