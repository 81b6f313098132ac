#pragma once

#include "Widget.h"

#include <vector>

namespace zk {

// Widgets a game puts together on one screen, one of them with the focus at a time: Tab gives it
// to the next, Shift+Tab to the one before, a click to the one clicked (when it takes the click).
// The group holds the widgets by address; they are the game's, and must outlive the group's use.
class FocusGroup {
  public:
    // Adds a widget (a null one is refused, with a log line); the first added has the focus, the
    // rest lose it.
    void add(Widget *p_widget);
    // Moves the focus on Tab and Shift+Tab, else hands the event to the widget with the focus,
    // and a click nobody focused takes to the others. Returns whether a widget (or the group) used it.
    bool handle(const Event *p_event);
    // The index of the widget with the focus, or -1 for an empty group.
    int getFocus() const;
    // Gives the focus to widget index (ignored outside the group).
    void setFocus(int index);
    int size() const;

  private:
    std::vector<Widget *> widgets;
    int focus = -1;
};

}  // namespace zk
