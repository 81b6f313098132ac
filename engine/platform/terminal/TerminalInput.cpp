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

// How long a wait for a key waits on the terminal between looks at give_up.
const int WAIT_SLICE_MS = 50;

// Terminals repeat a held key after a delay the player sets, 660 ms at the longest in the usual
// desktop settings; the key's presses closer together than this are taken as one key held down.
const int LONGEST_REPEAT_DELAY_MS = 660;

}  // namespace

TerminalInput::TerminalInput(int new_fd, int new_release_ms)
    : fd(new_fd),
      release_ms(new_release_ms < 1 ? 1 : new_release_ms),
      step_release_ms(release_ms),
      held_key(Keyboard::UNDEFINED_KEY),
      held_modifiers(0),
      held_seen_ms(0),
      origin_left(0),
      origin_top(0),
      cell_width(1),
      cell_height(1),
      last_cols(-1),
      last_rows(-1),
      waiting(false) {
    setHeldFromRepeat(true);
}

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

int TerminalInput::readDevice() {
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
    expire(now);
    return result;
}

void TerminalInput::waitForDevice() {
    pollfd p = {fd, POLLIN, 0};
    ::poll(&p, 1, WAIT_SLICE_MS);
}

bool TerminalInput::canWait() const { return fd >= 0; }

bool TerminalInput::takeSignalCharacter(unsigned char) { return false; }

void TerminalInput::startWaiting(Keyboard::Key key) {
    // The key may have been let go already, or still repeat: its presses are skipped until they
    // stop coming at an auto-repeat's pace, from now on.
    if (key != Keyboard::UNDEFINED_KEY) {
        held_key = key;
        held_modifiers = 0;
        held_seen_ms = nowMs();
    }
    release_ms = LONGEST_REPEAT_DELAY_MS;
    waiting = true;
}

void TerminalInput::stopWaiting() {
    release_ms = step_release_ms;
    waiting = false;
    // Nothing pressed before or during the pause counts as still down afterwards.
    held_key = Keyboard::UNDEFINED_KEY;
}

void TerminalInput::feed(const std::string &bytes, int64_t now_ms) {
    expire(now_ms);
    take(parser.feed(bytes), now_ms);
}

void TerminalInput::flushPending(int64_t now_ms) {
    expire(now_ms);
    take(parser.flush(), now_ms);
}

void TerminalInput::deliver(int64_t now_ms, const Sink &send) {
    expire(now_ms);
    sendQueued(send);
}

void TerminalInput::take(const std::vector<TerminalInputItem> &items, int64_t now_ms) {
    for (const TerminalInputItem &item : items) {
        if (item.kind == TerminalInputItem::KEY) {
            if (item.control != 0 && takeSignalCharacter(item.control)) continue;
            takeKey(item, now_ms);
        } else if (item.kind == TerminalInputItem::TEXT) {
            push(RawInput::typed(item.code));
        } else {
            takeMouse(item);
        }
    }
}

void TerminalInput::takeKey(const TerminalInputItem &item, int64_t now_ms) {
    // The same key again before its release time is the terminal's auto-repeat: a press of a key
    // still down, which the input state marks as a repeat. The same key with other modifiers is
    // another key.
    bool same = item.key == held_key && (item.modifiers == held_modifiers || waiting);
    if (!same) {
        if (held_key != Keyboard::UNDEFINED_KEY) push(RawInput::keyUp(held_key, 0));
        held_key = item.key;
        held_modifiers = item.modifiers;
    }
    held_seen_ms = now_ms;
    push(RawInput::keyDown(item.key, item.modifiers));
}

void TerminalInput::takeMouse(const TerminalInputItem &item) {
    Vector cell(static_cast<float>(item.x - origin_left), static_cast<float>(item.y - origin_top));
    switch (item.kind) {
        case TerminalInputItem::MOUSE_PRESS:
            push(RawInput::pointer(RawInput::BUTTON_DOWN, cell, item.modifiers, item.button));
            break;
        case TerminalInputItem::MOUSE_RELEASE:
            // The older report form does not say which button went up (UNDEFINED_MOUSE_BUTTON): all
            // of them did.
            push(RawInput::pointer(RawInput::BUTTON_UP, cell, item.modifiers, item.button));
            break;
        case TerminalInputItem::MOUSE_MOVE:
            push(RawInput::pointer(RawInput::POINTER_MOVED, cell, item.modifiers));
            break;
        case TerminalInputItem::MOUSE_WHEEL:
            push(RawInput::pointer(RawInput::WHEEL, cell, item.modifiers, Mouse::UNDEFINED_MOUSE_BUTTON,
                                   item.wheel));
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
    push(RawInput::resize(static_cast<int>(cols * cell_width), static_cast<int>(rows * cell_height), cols,
                          rows));
}

void TerminalInput::expire(int64_t now_ms) {
    if (held_key == Keyboard::UNDEFINED_KEY || now_ms - held_seen_ms < release_ms) return;
    // A release carries the modifiers held when the key came up, which a terminal never tells: none,
    // as a window says when Shift went up first.
    push(RawInput::keyUp(held_key, 0));
    held_key = Keyboard::UNDEFINED_KEY;
}

Keyboard::Key TerminalInput::getHeldKey() const { return held_key; }

}  // namespace zk
