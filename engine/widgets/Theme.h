#pragma once

#include "Color.h"
#include "Console.h"

namespace zk {

// The colours and frame style every widget draws with. One theme is shared by all widgets
// (Theme::current()); a game changes it, field by field or whole, and every widget drawn after that
// follows.
struct Theme {
    // Text, and the background widgets paint under it.
    Rgb fg{220, 220, 220};
    Rgb bg{0, 0, 0};
    // What is chosen now: a menu's selected item, a dialog's highlighted button.
    Rgb selected_fg{0, 0, 0};
    Rgb selected_bg{255, 210, 90};
    // The same in a widget that does not have the focus, so the focused one stands out.
    Rgb unfocused_selected_fg{0, 0, 0};
    Rgb unfocused_selected_bg{130, 130, 130};
    // A text field's typing area and its cursor.
    Rgb field_fg{255, 255, 255};
    Rgb field_bg{40, 40, 60};
    Rgb cursor_fg{0, 0, 0};
    Rgb cursor_bg{255, 255, 255};
    // Frames, titles, and quieter marks (the letters before menu items, scroll arrows, counts).
    Rgb frame_fg{160, 160, 200};
    Rgb title_fg{255, 210, 90};
    Rgb muted_fg{140, 140, 140};
    FrameStyle frame_style = FrameStyle::SINGLE;

    // The theme the widgets draw with.
    static Theme &current();
};

}  // namespace zk
