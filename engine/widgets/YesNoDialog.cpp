/*
 * Runs a yes/no question: handle turns letters, clicks and keys into a highlighted choice and an
 * answered flag, which isAnswered and isYes report. Once answered, it ignores events until reset.
 * Clicks depend on draw, which stores the button cells that handle compares against, even though
 * draw is const. getHeight and draw apply the same minimum width, so the question wraps alike when
 * measured and when drawn.
 */
#include "YesNoDialog.h"

#include "Console.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventText.h"
#include "Theme.h"

#include <algorithm>  // std::max

namespace zk {

namespace {

const int NARROWEST = 14;
const char *const YES_LABEL = "[ Yes ]";
const char *const NO_LABEL = "[ No ]";
const int YES_COLUMNS = 7, NO_COLUMNS = 6, BETWEEN = 2;

}  // namespace

// The column ranges start empty (0 to 0), so a click that comes before the first draw can hit
// neither button.
YesNoDialog::YesNoDialog(std::string new_question)
    : question(std::move(new_question)),
      yes(true),
      answered(false),
      buttons_y(-1),
      yes_x0(0),
      yes_x1(0),
      no_x0(0),
      no_x1(0) {}

bool YesNoDialog::handle(const Event *p_event) {
    if (!p_event || !focused || answered) return false;
    if (p_event->getType() == TEXT_EVENT) {
        char32_t code = static_cast<const EventText *>(p_event)->getCode();
        if (code == U'y' || code == U'Y' || code == U'n' || code == U'N') {
            yes = code == U'y' || code == U'Y';
            answered = true;
            return true;
        }
        return false;
    }
    if (p_event->getType() == MOUSE_EVENT) {
        auto p_mouse = static_cast<const EventMouse *>(p_event);
        if (p_mouse->getMouseAction() != CLICKED || p_mouse->getMouseButton() != Mouse::LEFT) return false;
        // Mouse cells are made relative to the widget's origin, so they match the stored button
        // cells only if draw's x and y count from that same origin.
        int cx = p_mouse->getCellX() - origin_x, cy = p_mouse->getCellY() - origin_y;
        if (cy != buttons_y) return false;
        // Each range stops before its x1 column; a click in the gap between the buttons answers
        // nothing and is reported as not taken.
        if (cx >= yes_x0 && cx < yes_x1)
            yes = true;
        else if (cx >= no_x0 && cx < no_x1)
            yes = false;
        else
            return false;
        answered = true;
        return true;
    }
    if (p_event->getType() != KEYBOARD_EVENT) return false;
    auto p_key = static_cast<const EventKeyboard *>(p_event);
    // A typing key never answers here: Y and N are only claimed, because the text event carrying
    // the letter gives the answer.
    if (isTypingKey(*p_key)) return p_key->getKey() == Keyboard::Y || p_key->getKey() == Keyboard::N;
    if (p_key->getKeyboardAction() != KEY_PRESSED) return false;
    switch (p_key->getKey()) {
        case Keyboard::LEFTARROW:
        case Keyboard::RIGHTARROW:
        case Keyboard::TAB: yes = !yes; return true;
        case Keyboard::RETURN:
            // A repeat from a held Enter is taken but does not answer, so a key still down from
            // before cannot confirm the question.
            if (!p_key->isRepeat()) answered = true;
            return true;
        case Keyboard::ESCAPE:
            yes = false;
            answered = true;
            return true;
        default: return false;
    }
}

bool YesNoDialog::isAnswered() const { return answered; }

bool YesNoDialog::isYes() const { return yes; }

void YesNoDialog::reset() {
    yes = true;
    answered = false;
}

int YesNoDialog::getHeight(int width) const {
    width = std::max(width, NARROWEST);
    Console measure;
    // An empty question still gets one row. Three wrapped lines give 3 + 4 = 7 rows, which puts
    // the buttons at y + 5, below the blank row and above the bottom edge.
    return std::max(1, measure.getHeightRect(width - 4, question)) + 4;
}

void YesNoDialog::draw(Console &console, int x, int y, int width) const {
    width = std::max(width, NARROWEST);
    const Theme &theme = Theme::current();
    const int height = getHeight(width);
    console.drawFrame(x, y, width, height, "", theme.frame_fg, theme.bg, theme.frame_style, true);
    console.printRect(x + 2, y + 1, width - 4, height - 4, question, theme.fg, theme.bg, CENTER_JUSTIFIED);
    buttons_y = y + height - 2;
    // The two buttons and their gap are centred as one 15-column group: at width 30, Yes covers x
    // + 7 to x + 13 and No covers x + 16 to x + 21.
    yes_x0 = x + (width - (YES_COLUMNS + BETWEEN + NO_COLUMNS)) / 2;
    yes_x1 = yes_x0 + YES_COLUMNS;
    no_x0 = yes_x1 + BETWEEN;
    no_x1 = no_x0 + NO_COLUMNS;
    Rgb chosen_fg = focused ? theme.selected_fg : theme.unfocused_selected_fg;
    Rgb chosen_bg = focused ? theme.selected_bg : theme.unfocused_selected_bg;
    console.print(yes_x0, buttons_y, YES_LABEL, yes ? chosen_fg : theme.fg, yes ? chosen_bg : theme.bg);
    console.print(no_x0, buttons_y, NO_LABEL, yes ? theme.fg : chosen_fg, yes ? theme.bg : chosen_bg);
}

}  // namespace zk
