#pragma once

// One player's go at a text field and a menu, spelt for a window (xdotool) and a terminal (tmux),
// with the state the widget program (WidgetProgram.cpp) must report after each step. The field is
// drawn at (2, 1), 20 cells wide; the menu below it at (2, 3), 20 x 3 cells, six items.

#include <string>
#include <vector>

namespace zktest {

struct WidgetStep {
    const char *xdotool;
    const char *tmux;
    // The state line after the step, as the program writes it to "widget-state.txt".
    const char *state;
    // The row of the cell in column 5 the window's pointer stands over for the step (keys go to the
    // window under the pointer; the mouse acts where it is).
    int pointer_row = 4;
};

inline const std::vector<WidgetStep> &widgetScript() {
    static const std::vector<WidgetStep> steps = {
        {"type Rogue", "send-keys -t zk -l Rogue",
         "text=Rogue cursor=5 done=0 focus=0 selected=0 chosen=0 cancelled=0"},
        // Rog|ue, then the g taken back; R deleted from the start.
        {"key Left Left BackSpace Home Delete", "send-keys -t zk Left Left BSpace Home DC",
         "text=oue cursor=0 done=0 focus=0 selected=0 chosen=0 cancelled=0"},
        {"key End exclam Return", "send-keys -t zk End ! Enter",
         "text=oue! cursor=4 done=1 focus=0 selected=0 chosen=0 cancelled=0"},
        // Tab to the menu; down past its three rows (it scrolls), then back to the top.
        {"key Tab Down Down Down", "send-keys -t zk Tab Down Down Down",
         "text=oue! cursor=4 done=1 focus=1 selected=3 chosen=0 cancelled=0"},
        {"key Up Up Up", "send-keys -t zk Up Up Up",
         "text=oue! cursor=4 done=1 focus=1 selected=0 chosen=0 cancelled=0"},
        // The wheel down over the menu (cell 5, 4), then a click on its third row (cell 5, 5).
        {"click 5", "send-keys -t zk -l '\x1b[<65;6;5M'",
         "text=oue! cursor=4 done=1 focus=1 selected=1 chosen=0 cancelled=0", 4},
        {"click 1", "send-keys -t zk -l '\x1b[<0;6;6M\x1b[<0;6;6m'",
         "text=oue! cursor=4 done=1 focus=1 selected=2 chosen=1 cancelled=0", 5},
    };
    return steps;
}

}  // namespace zktest
