#include "TerminalInput.h"

#include "EventResize.h"
#include "EventText.h"

#include <gtest/gtest.h>

#include <string>
#include <pty.h>        // openpty
#include <sys/ioctl.h>  // TIOCSWINSZ
#include <unistd.h>     // pipe, write, close
#include <vector>

namespace {

// What one step delivered, as short text: "D+" pressed, "D+r" pressed as a repeat, "D-" released,
// "D=" held (KEY_DOWN) for key D, a "/mask" after it for modifiers; "'d'" for typed text;
// "click0@4,2", "held0@4,2", "move@4,2", "release0@4,2", "wheel+1@4,2" for mouse events at cell
// (4, 2); "resize100x30" for a resize to 100 x 30 cells.
class Delivered {
  public:
    void step(zk::TerminalInput &input, int64_t now_ms) {
        texts.clear();
        input.deliver(now_ms, [this](const zk::Event *p_event) { record(p_event); });
    }
    std::string text() const {
        std::string all;
        for (const std::string &t : texts) all += (all.empty() ? "" : " ") + t;
        return all;
    }

  private:
    void record(const zk::Event *p_event) {
        if (auto p_key = dynamic_cast<const zk::EventKeyboard *>(p_event)) {
            const char *actions[] = {"+", "-", "="};
            std::string name = zk::toString(p_key->getKey());
            if (name.empty()) name = "#" + std::to_string(p_key->getKey());
            std::string text = name + actions[p_key->getKeyboardAction()];
            if (p_key->isRepeat()) text += "r";
            if (p_key->getModifiers()) text += "/" + std::to_string(p_key->getModifiers());
            texts.push_back(text);
        } else if (auto p_text = dynamic_cast<const zk::EventText *>(p_event)) {
            texts.push_back("'" + std::string(1, static_cast<char>(p_text->getCode())) + "'");
        } else if (auto p_resize = dynamic_cast<const zk::EventResize *>(p_event)) {
            texts.push_back("resize" + std::to_string(p_resize->getColumns()) + "x" +
                            std::to_string(p_resize->getRows()));
        } else if (auto p_mouse = dynamic_cast<const zk::EventMouse *>(p_event)) {
            const char *actions[] = {"click", "held", "move", "release", "wheel"};
            std::string text = actions[p_mouse->getMouseAction()];
            if (p_mouse->getMouseAction() == zk::WHEEL) {
                text += p_mouse->getWheel() > 0 ? "+1" : "-1";
            } else if (p_mouse->getMouseAction() != zk::MOVED) {
                text += std::to_string(p_mouse->getMouseButton());
            }
            text += "@" + std::to_string(p_mouse->getCellX()) + "," + std::to_string(p_mouse->getCellY());
            if (p_mouse->getModifiers()) text += "/" + std::to_string(p_mouse->getModifiers());
            texts.push_back(text);
        }
    }
    std::vector<std::string> texts;
};

const int RELEASE_MS = 150;

// A tap is one press and one release: nothing says it is held until a repeat proves it.
TEST(TerminalInput, TapIsOnePressAndOneRelease) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("d", 0);
    out.step(input, 0);
    EXPECT_EQ("D+ 'd'", out.text());
    out.step(input, 149);
    EXPECT_EQ("", out.text());
    out.step(input, 150);
    EXPECT_EQ("D-", out.text());
    EXPECT_EQ(zk::Keyboard::UNDEFINED_KEY, input.getHeldKey());
}

TEST(TerminalInput, HeldKeyRepeatsAndIsHeldUntilItsRepeatsStop) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("d", 0);
    out.step(input, 0);
    EXPECT_EQ("D+ 'd'", out.text());
    // The same key within the release time is the terminal's auto-repeat.
    input.feed("d", 100);
    out.step(input, 100);
    EXPECT_EQ("D+r 'd' D=", out.text());
    out.step(input, 249);
    EXPECT_EQ("D=", out.text());
    out.step(input, 250);
    EXPECT_EQ("D-", out.text());
    out.step(input, 400);
    EXPECT_EQ("", out.text());
}

TEST(TerminalInput, AnotherKeyReleasesTheHeldOne) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("wd", 0);
    out.step(input, 0);
    EXPECT_EQ("W+ 'w' W- D+ 'd'", out.text());
    // The same key after the release time is a new press, released first.
    input.feed("d", 200);
    out.step(input, 200);
    EXPECT_EQ("D- D+ 'd'", out.text());
    // A shifted letter is another key press than the plain one.
    input.feed("D", 210);
    out.step(input, 210);
    EXPECT_EQ("D- D+/1 'D'", out.text());
}

TEST(TerminalInput, FunctionKeysElevenAndTwelveAreNeverReportedHeld) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("\x1b[23~\x1b[23~", 0);
    out.step(input, 0);
    EXPECT_EQ("#34+ #34+r", out.text());
    out.step(input, 200);
    EXPECT_EQ("#34-", out.text());
}

TEST(TerminalInput, ResizeIsSentWhenTheSizeChanges) {
    zk::TerminalInput input(-1, RELEASE_MS);
    input.setCellPixels(10, 20);
    Delivered out;
    // The first size is where the game started.
    input.takeSize(80, 24);
    input.takeSize(80, 24);
    out.step(input, 0);
    EXPECT_EQ("", out.text());
    input.takeSize(100, 30);
    std::vector<int> sizes;
    input.deliver(0, [&](const zk::Event *p_event) {
        auto p_resize = dynamic_cast<const zk::EventResize *>(p_event);
        ASSERT_NE(nullptr, p_resize);
        EXPECT_EQ(zk::RESIZE_EVENT, p_event->getType());
        sizes = {p_resize->getWidth(), p_resize->getHeight(), p_resize->getColumns(), p_resize->getRows()};
    });
    EXPECT_EQ((std::vector<int>{1000, 600, 100, 30}), sizes);
}

// A real pseudo-terminal changing size, as a terminal window does when the player drags it.
TEST(TerminalInput, PollReadsTheTerminalsSize) {
    int master = -1, slave = -1;
    winsize size = {};
    size.ws_col = 80;
    size.ws_row = 24;
    ASSERT_EQ(0, openpty(&master, &slave, nullptr, nullptr, &size));
    zk::TerminalInput input(slave, RELEASE_MS);
    input.setCellPixels(12.8f, 32);
    std::vector<std::string> seen;
    auto sink = [&](const zk::Event *p_event) {
        if (auto p_resize = dynamic_cast<const zk::EventResize *>(p_event))
            seen.push_back(std::to_string(p_resize->getColumns()) + "x" +
                           std::to_string(p_resize->getRows()) + " " + std::to_string(p_resize->getWidth()) +
                           "x" + std::to_string(p_resize->getHeight()));
    };
    input.poll(sink);
    size.ws_col = 100;
    size.ws_row = 30;
    ASSERT_EQ(0, ioctl(master, TIOCSWINSZ, &size));
    input.poll(sink);
    input.poll(sink);
    EXPECT_EQ((std::vector<std::string>{"100x30 1280x960"}), seen);
    close(slave);
    close(master);
}

TEST(TerminalInput, WheelModifiersAndCellsFromThePicturesOrigin) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    // The picture shown from column 10, row 3: the terminal's cell (12, 4) is the picture's (2, 1).
    input.setOrigin(10, 3);
    input.feed("\x1b[<64;13;5M\x1b[<65;13;5M\x1b[<16;13;5M\x1b[<16;13;5m\x1b[<4;1;1M", 0);
    out.step(input, 0);
    // A held button keeps the modifiers of its click, as a window reports those held.
    EXPECT_EQ("wheel+1@2,1 wheel-1@2,1 click0@2,1/2 release0@2,1/2 click0@-10,-3/1 held0@-10,-3/1",
              out.text());
}

TEST(TerminalInput, MouseClickHoldMoveAndRelease) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("\x1b[<0;20;12M", 0);
    out.step(input, 0);
    EXPECT_EQ("click0@19,11 held0@19,11", out.text());
    // Dragging with the button down: moves, and the held reports follow the pointer.
    input.feed("\x1b[<32;22;12M", 10);
    out.step(input, 10);
    EXPECT_EQ("move@21,11 held0@21,11", out.text());
    input.feed("\x1b[<0;22;12m\x1b[<35;23;13M", 20);
    out.step(input, 20);
    EXPECT_EQ("release0@21,11 move@22,12", out.text());
    // A right click and a key in one read keep their order.
    input.feed("\x1b[<2;1;1Mx\x1b[<2;1;1m", 30);
    out.step(input, 30);
    EXPECT_EQ("click1@0,0 X+ 'x' release1@0,0", out.text());
}

TEST(TerminalInput, LoneEscapeIsPressedWhenNothingFollows) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("\x1b", 0);
    out.step(input, 0);
    EXPECT_EQ("", out.text());
    input.flushPending(33);
    out.step(input, 33);
    EXPECT_EQ("#2+", out.text());
}

TEST(TerminalInput, HandlerThatWaitsForAKeyLeavesNothingHeld) {
    // As the pause object does: a key handler blocks until the next key. Input here has no
    // terminal, so the wait ends at once; what was held must not be reported held afterwards.
    zk::TerminalInput input(-1, RELEASE_MS);
    input.feed("\x1b[21~\x1b[<0;5;5M", 0);
    std::vector<std::string> seen;
    input.deliver(0, [&](const zk::Event *p_event) {
        if (auto p_key = dynamic_cast<const zk::EventKeyboard *>(p_event)) {
            seen.push_back("key" + std::to_string(p_key->getKeyboardAction()));
            if (p_key->getKeyboardAction() == zk::KEY_PRESSED)
                input.waitForKey(nullptr, zk::Keyboard::UNDEFINED_KEY);
        } else {
            seen.push_back("mouse");
        }
    });
    // The press; the click read with it is dropped by the wait, as a paused window drops what
    // came after the key; no held button, no held key.
    EXPECT_EQ((std::vector<std::string>{"key0"}), seen);
    EXPECT_EQ(zk::Keyboard::UNDEFINED_KEY, input.getHeldKey());
}

TEST(TerminalInput, WaitSkipsTheAutoRepeatOfTheKeyThatStartedIt) {
    // F10 pressed twice in quick succession (a held key's repeat), then, in the second case, a key
    // that resumes. The wait gives up after its third look when no key counted.
    struct Case {
        std::string bytes;
        zk::Keyboard::Key held_repeat;
        int expected;
    };
    const Case cases[] = {
        {"\x1b[21~\x1b[21~", zk::Keyboard::F10, -1},
        {"\x1b[21~\x1b[21~", zk::Keyboard::UNDEFINED_KEY, 0},
        {"\x1b[21~x", zk::Keyboard::F10, 0},
    };
    for (const Case &c : cases) {
        int fds[2];
        ASSERT_EQ(0, pipe(fds));
        ASSERT_EQ(static_cast<ssize_t>(c.bytes.size()), write(fds[1], c.bytes.data(), c.bytes.size()));
        zk::TerminalInput input(fds[0], RELEASE_MS);
        int looks = 0;
        EXPECT_EQ(c.expected, input.waitForKey([&looks] { return ++looks > 3; }, c.held_repeat))
            << c.bytes.substr(1) << " held " << c.held_repeat;
        close(fds[0]);
        close(fds[1]);
    }
}

// The terminal's signal characters typed as keys go to the device, which sends their signals; inside a
// paste they are neither signals nor keys, and the text around them stays.
class SignalCharacters : public zk::TerminalInput {
  public:
    SignalCharacters() : zk::TerminalInput(-1, RELEASE_MS) {}
    std::string taken;

  protected:
    bool takeSignalCharacter(unsigned char byte) override {
        if (byte != 0x03 && byte != 0x1a && byte != 0x1c) return false;
        taken += std::to_string(byte) + " ";
        return true;
    }
};

TEST(TerminalInput, SignalCharactersOnlyOutsideAPaste) {
    SignalCharacters input;
    Delivered out;
    input.feed(std::string("\x03") +
                   "\x1b[200~a\x03\x1a\x1c"
                   "b\x1b[201~" +
                   "\x1c\x1a\x01",
               0);
    out.step(input, 0);
    EXPECT_EQ("3 28 26 ", input.taken);
    // Ctrl-A is no signal character: a key as before.
    EXPECT_EQ("'a' 'b' A+/2", out.text());
}

}  // namespace
