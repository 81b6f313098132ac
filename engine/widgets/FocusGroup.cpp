/*
 * Shares the input of several widgets by keeping one of them in focus. Events go to the focused
 * widget first, except Tab, which moves the focus, and a click it declines is offered to the
 * others in the order they were added.
 */
#include "FocusGroup.h"

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "LogManager.h"

namespace zk {

void FocusGroup::add(Widget *p_widget) {
    if (!p_widget) {
        LogManager::getInstance().writeLog("FocusGroup::add(): Warning! a null widget is not added.");
        return;
    }
    widgets.push_back(p_widget);
    if (focus < 0) focus = 0;
    // Only the first widget added starts with the focus.
    p_widget->setFocus(widgets.size() == 1);
}

bool FocusGroup::handle(const Event *p_event) {
    if (!p_event || widgets.empty()) return false;
    if (p_event->getType() == KEYBOARD_EVENT) {
        auto p_key = static_cast<const EventKeyboard *>(p_event);
        if (p_key->getKey() == Keyboard::TAB && !p_key->isCtrl() && !p_key->isAlt()) {
            if (p_key->getKeyboardAction() == KEY_PRESSED) {
                int count = size();
                // Adding count - 1 steps back without going negative: of three widgets, Shift+Tab
                // from 0 gives 2, and Tab from 2 gives 0.
                setFocus((focus + (p_key->isShift() ? count - 1 : 1)) % count);
            }
            // Other Tab actions, such as the release, are swallowed as well, so no widget sees
            // half a keystroke.
            return true;
        }
    }
    if (widgets[static_cast<size_t>(focus)]->handle(p_event)) return true;
    // A click on another widget gives it the focus, if it takes the click.
    if (p_event->getType() == MOUSE_EVENT &&
        static_cast<const EventMouse *>(p_event)->getMouseAction() == CLICKED) {
        for (size_t i = 0; i < widgets.size(); i++) {
            if (static_cast<int>(i) == focus) continue;
            widgets[i]->setFocus(true);
            if (widgets[i]->handle(p_event)) {
                // Takes the focus from the previous widget, which still had it during the offer.
                setFocus(static_cast<int>(i));
                return true;
            }
            widgets[i]->setFocus(false);
        }
    }
    return false;
}

int FocusGroup::getFocus() const { return focus; }

void FocusGroup::setFocus(int index) {
    if (index < 0 || index >= size()) return;
    focus = index;
    for (size_t i = 0; i < widgets.size(); i++) widgets[i]->setFocus(static_cast<int>(i) == focus);
}

int FocusGroup::size() const { return static_cast<int>(widgets.size()); }

}  // namespace zk
