#include "MessageLog.h"

#include "Console.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "LogManager.h"
#include "Theme.h"

#include <algorithm>  // std::max, std::min
#include <cstdio>     // std::snprintf
#include <vector>

namespace zk {

namespace {

// A colour as markup names it.
std::string markupOf(Rgb color) {
    char name[8];
    std::snprintf(name, sizeof name, "#%02x%02x%02x", color.r, color.g, color.b);
    return name;
}

}  // namespace

MessageLog::MessageLog(int new_capacity)
    : capacity(new_capacity),
      scroll(0),
      drawn_x(0),
      drawn_y(0),
      drawn_width(0),
      drawn_height(0),
      drawn_lines(0) {
    if (capacity < 1) {
        LogManager::getInstance().writeLog(
            "MessageLog::MessageLog(): Warning! capacity %d is less than 1: 1 used.", new_capacity);
        capacity = 1;
    }
}

void MessageLog::add(const std::string &utf8, Rgb fg) {
    // A new message is what the player should read: back to the bottom.
    scroll = 0;
    if (!messages.empty() && messages.back().text == utf8 && messages.back().fg == fg) {
        messages.back().repeats++;
        return;
    }
    messages.push_back(Message{utf8, fg, 1});
    while (messages.size() > static_cast<size_t>(capacity)) messages.pop_front();
}

bool MessageLog::handle(const Event *p_event) {
    if (!p_event || !focused) return false;
    const int page = std::max(1, drawn_height - 1);
    if (p_event->getType() == KEYBOARD_EVENT) {
        auto p_key = static_cast<const EventKeyboard *>(p_event);
        if (p_key->getKey() != Keyboard::PAGEUP && p_key->getKey() != Keyboard::PAGEDOWN) return false;
        if (p_key->getKeyboardAction() == KEY_PRESSED)
            scrollBy(p_key->getKey() == Keyboard::PAGEUP ? page : -page);
        return true;
    }
    if (p_event->getType() == MOUSE_EVENT) {
        auto p_mouse = static_cast<const EventMouse *>(p_event);
        if (p_mouse->getMouseAction() != WHEEL) return false;
        int cx = p_mouse->getCellX() - origin_x, cy = p_mouse->getCellY() - origin_y;
        if (cx < drawn_x || cx >= drawn_x + drawn_width || cy < drawn_y || cy >= drawn_y + drawn_height)
            return false;
        // Up the wheel is back in time, three lines a notch as most text views scroll.
        scrollBy(3 * p_mouse->getWheel());
        return true;
    }
    return false;
}

std::string MessageLog::shownText(const Message &message) {
    if (message.repeats <= 1) return message.text;
    return message.text + " {" + markupOf(Theme::current().muted_fg) + "}(x" +
           std::to_string(message.repeats) + "){/}";
}

void MessageLog::scrollBy(int lines) {
    long long most = std::max(0, drawn_lines - drawn_height);
    scroll =
        static_cast<int>(std::min<long long>(most, std::max(0LL, static_cast<long long>(scroll) + lines)));
}

void MessageLog::draw(Console &console, int x, int y, int width, int height) const {
    drawn_x = x;
    drawn_y = y;
    drawn_width = std::max(0, width);
    drawn_height = std::max(0, height);
    if (width <= 0 || height <= 0) return;
    const Theme &theme = Theme::current();
    console.fill(x, y, width, height, U' ', theme.fg, theme.bg);
    // Each message printed alone into a strip of its own height; the strips stacked from the
    // newest up until the area (with what is scrolled back) is full.
    std::vector<Console> strips;
    int lines = 0;
    const int wanted = height + scroll;
    for (auto it = messages.rbegin(); it != messages.rend() && lines < wanted; ++it) {
        std::string text = shownText(*it);
        Console strip;
        int strip_lines = strip.getHeightRect(width, text);
        strip.resize(width, strip_lines);
        strip.clear(theme.bg);
        strip.printRect(0, 0, width, strip_lines, text, it->fg, theme.bg);
        lines += strip_lines;
        strips.push_back(std::move(strip));
    }
    // All of the log's lines are needed only to know how far back scrolling can go: counted once
    // the area is full, without drawing them.
    int total = lines;
    for (auto it = messages.rbegin() + static_cast<long>(strips.size()); it != messages.rend(); ++it)
        total += console.getHeightRect(width, shownText(*it));
    drawn_lines = total;
    int bottom = y + height + scroll;
    for (const Console &strip : strips) {
        bottom -= strip.getHeight();
        // Only the strip's rows inside the area.
        int first = std::max(0, y - bottom), last = std::min(strip.getHeight(), y + height - bottom);
        if (last > first) console.blit(strip, 0, first, width, last - first, x, bottom + first);
    }
    if (scroll > 0) console.put(x + width - 1, y + height - 1, U'\u25BC', theme.muted_fg, theme.bg);
}

int MessageLog::size() const { return static_cast<int>(messages.size()); }

int MessageLog::getRepeats(int index) const {
    if (index < 0 || index >= size()) return 0;
    return messages[static_cast<size_t>(index)].repeats;
}

std::string MessageLog::getMessage(int index) const {
    if (index < 0 || index >= size()) return "";
    return messages[static_cast<size_t>(index)].text;
}

int MessageLog::getScroll() const { return scroll; }

void MessageLog::clear() {
    messages.clear();
    scroll = 0;
}

}  // namespace zk
