#include "TerminalInput.h"

#include <chrono>
#include <cerrno>
#include <poll.h>       // poll
#include <sys/ioctl.h>  // TIOCGWINSZ
#include <unistd.h>     // read

namespace zk {

namespace {

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The window never reports these two as held; the terminal keeps to that.
bool reportedHeld(Keyboard::Key key) {
    return key != Keyboard::UNDEFINED_KEY && key != Keyboard::F11 && key != Keyboard::F12;
}

// How long waitForKey sleeps between looks at give_up.
const int WAIT_SLICE_MS = 50;

// Terminals repeat a held key after a delay the player sets, 660 ms at the longest in the usual
// desktop settings; the key's presses closer together than this are taken as one key held down.
const int64_t LONGEST_REPEAT_DELAY_MS = 660;

}  // namespace

TerminalInput::TerminalInput(int new_fd, int new_release_ms)
    : fd(new_fd),
      release_ms(new_release_ms < 1 ? 1 : new_release_ms),
      held_key(Keyboard::UNDEFINED_KEY),
      held_modifiers(0),
      held_repeated(false),
      held_seen_ms(0),
      origin_left(0),
      origin_top(0),
      cell_width(1),
      cell_height(1),
      last_cols(-1),
      last_rows(-1),
      buttons_held{false, false, false},
      mouse_modifiers(0),
      mouse_seen(false) {}

int TerminalInput::readAvailable(std::string &bytes) const {
    if (fd < 0) return 0;
    char buffer[512];
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready;
        if (p.revents & (POLLERR | POLLNVAL)) return -1;
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A hung-up terminal reads as the end of input.
        if (got <= 0) return -1;
        bytes.append(buffer, static_cast<size_t>(got));
        // Bounded, so that a flood of input cannot keep one step reading forever.
        if (bytes.size() >= 64 * 1024) return 0;
    }
}

int TerminalInput::poll(const Sink &send) {
    int64_t now = nowMs();
    std::string bytes;
    int result = readAvailable(bytes);
    winsize size = {};
    if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
        takeSize(size.ws_col, size.ws_row);
    if (!bytes.empty()) {
        feed(bytes, now);
    } else if (parser.hasPending()) {
        flushPending(now);
    }
    deliver(now, send);
    return result;
}

void TerminalInput::feed(const std::string &bytes, int64_t now_ms) {
    expire(now_ms);
    take(parser.feed(bytes), now_ms);
}

void TerminalInput::flushPending(int64_t now_ms) {
    expire(now_ms);
    take(parser.flush(), now_ms);
}

void TerminalInput::take(const std::vector<TerminalInputItem> &items, int64_t now_ms) {
    for (const TerminalInputItem &item : items) {
        if (item.kind == TerminalInputItem::KEY) {
            takeKey(item, now_ms);
        } else if (item.kind == TerminalInputItem::TEXT) {
            Pending pending;
            pending.kind = Pending::TEXT;
            pending.text.setCode(item.code);
            queue.push_back(pending);
        } else {
            takeMouse(item);
        }
    }
}

void TerminalInput::takeKey(const TerminalInputItem &item, int64_t now_ms) {
    // The same key again before its release time is the terminal's auto-repeat.
    bool repeat = item.key == held_key && item.modifiers == held_modifiers;
    if (!repeat) {
        if (held_key != Keyboard::UNDEFINED_KEY) queueKey(held_key, KEY_RELEASED);
        held_key = item.key;
        held_modifiers = item.modifiers;
    }
    held_repeated = repeat;
    held_seen_ms = now_ms;
    queueKey(item.key, KEY_PRESSED, repeat, item.modifiers);
}

void TerminalInput::takeMouse(const TerminalInputItem &item) {
    Vector cell(static_cast<float>(item.x - origin_left), static_cast<float>(item.y - origin_top));
    mouse_position = cell;
    mouse_modifiers = item.modifiers;
    mouse_seen = true;
    switch (item.kind) {
        case TerminalInputItem::MOUSE_PRESS:
            buttons_held[item.button] = true;
            queueMouse(CLICKED, item.button, cell, item.modifiers);
            break;
        case TerminalInputItem::MOUSE_RELEASE:
            // The older report form does not say which button went up: all of them did.
            for (Mouse::Button button : {Mouse::LEFT, Mouse::RIGHT, Mouse::MIDDLE}) {
                if (item.button != Mouse::UNDEFINED_MOUSE_BUTTON && item.button != button) continue;
                if (!buttons_held[button] && item.button == Mouse::UNDEFINED_MOUSE_BUTTON) continue;
                buttons_held[button] = false;
                queueMouse(RELEASED, button, cell, item.modifiers);
            }
            break;
        case TerminalInputItem::MOUSE_MOVE:
            queueMouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, cell, item.modifiers);
            break;
        case TerminalInputItem::MOUSE_WHEEL:
            queueMouse(WHEEL, Mouse::UNDEFINED_MOUSE_BUTTON, cell, item.modifiers, item.wheel);
            break;
        default: break;
    }
}

void TerminalInput::setOrigin(int new_left, int new_top) {
    origin_left = new_left;
    origin_top = new_top;
}

void TerminalInput::setCellPixels(float new_width, float new_height) {
    cell_width = new_width < 1 ? 1 : new_width;
    cell_height = new_height < 1 ? 1 : new_height;
}

void TerminalInput::takeSize(int cols, int rows) {
    bool first = last_cols < 0;
    bool changed = cols != last_cols || rows != last_rows;
    last_cols = cols;
    last_rows = rows;
    if (first || !changed) return;
    Pending pending;
    pending.kind = Pending::RESIZE;
    pending.resize =
        EventResize(static_cast<int>(cols * cell_width), static_cast<int>(rows * cell_height), cols, rows);
    queue.push_back(pending);
}

void TerminalInput::expire(int64_t now_ms) {
    if (held_key == Keyboard::UNDEFINED_KEY || now_ms - held_seen_ms < release_ms) return;
    // A release carries the modifiers held when the key came up, which a terminal never tells: none,
    // as a window says when Shift went up first.
    queueKey(held_key, KEY_RELEASED);
    held_key = Keyboard::UNDEFINED_KEY;
    held_repeated = false;
}

void TerminalInput::queueKey(Keyboard::Key key, EventKeyboardAction action, bool repeat, int modifiers) {
    Pending pending;
    pending.kind = Pending::KEYBOARD;
    pending.keyboard.setKey(key);
    pending.keyboard.setKeyboardAction(action);
    pending.keyboard.setRepeat(repeat);
    pending.keyboard.setModifiers(modifiers);
    queue.push_back(pending);
}

void TerminalInput::queueMouse(EventMouseAction action, Mouse::Button button, Vector position, int modifiers,
                               int wheel) {
    Pending pending;
    pending.kind = Pending::MOUSE;
    pending.mouse.setMouseAction(action);
    pending.mouse.setMouseButton(button);
    pending.mouse.setMousePosition(position);
    pending.mouse.setModifiers(modifiers);
    pending.mouse.setWheel(wheel);
    queue.push_back(pending);
}

void TerminalInput::deliver(int64_t now_ms, const Sink &send) {
    expire(now_ms);
    // Taken off first: a handler may pause and wait for a key, which changes what is held.
    std::vector<Pending> ready;
    ready.swap(queue);
    for (const Pending &pending : ready) {
        switch (pending.kind) {
            case Pending::KEYBOARD: send(&pending.keyboard); break;
            case Pending::MOUSE: send(&pending.mouse); break;
            case Pending::TEXT: send(&pending.text); break;
            case Pending::RESIZE: send(&pending.resize); break;
        }
    }

    EventMouse held_button;
    held_button.setMouseAction(PRESSED);
    held_button.setMousePosition(mouse_position);
    // As the last report said: a terminal tells the modifiers only with what the mouse does.
    held_button.setModifiers(mouse_modifiers);
    for (Mouse::Button button : {Mouse::LEFT, Mouse::RIGHT, Mouse::MIDDLE}) {
        if (!buttons_held[button]) continue;
        held_button.setMouseButton(button);
        send(&held_button);
    }
    if (held_repeated && reportedHeld(held_key)) {
        EventKeyboard held;
        held.setKey(held_key);
        held.setKeyboardAction(KEY_DOWN);
        held.setModifiers(held_modifiers);
        send(&held);
    }
}

int TerminalInput::waitForKey(const std::function<bool()> &give_up, Keyboard::Key held_repeat) {
    int result = -1;
    int64_t repeat_seen_ms = nowMs();
    for (;;) {
        if (give_up && give_up()) break;
        std::string bytes;
        if (readAvailable(bytes) < 0) break;
        std::vector<TerminalInputItem> items = parser.feed(bytes);
        if (bytes.empty() && parser.hasPending()) items = parser.flush();
        bool key = false;
        int64_t now_ms = nowMs();
        for (const TerminalInputItem &item : items) {
            if (item.kind != TerminalInputItem::KEY) continue;
            if (item.key != Keyboard::UNDEFINED_KEY && item.key == held_repeat &&
                now_ms - repeat_seen_ms <= LONGEST_REPEAT_DELAY_MS) {
                repeat_seen_ms = now_ms;
                continue;
            }
            key = true;
        }
        if (key) {
            result = 0;
            break;
        }
        if (fd < 0) break;
        pollfd p = {fd, POLLIN, 0};
        ::poll(&p, 1, WAIT_SLICE_MS);
    }
    // Nothing pressed before or during the pause counts as still down afterwards.
    queue.clear();
    held_key = Keyboard::UNDEFINED_KEY;
    held_repeated = false;
    for (bool &held : buttons_held) held = false;
    return result;
}

Keyboard::Key TerminalInput::getHeldKey() const { return held_key; }

bool TerminalInput::getPointer(Vector &position) const {
    if (mouse_seen) position = mouse_position;
    return mouse_seen;
}

}  // namespace zk
