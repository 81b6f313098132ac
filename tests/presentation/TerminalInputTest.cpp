#include "TerminalInput.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>  // pipe, write, close
#include <vector>

namespace {

// What one step delivered, as short text: "D+" pressed, "D-" released, "D=" held (KEY_DOWN) for
// key D; "click0@4,2", "held0@4,2", "move@4,2" for mouse events.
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
            texts.push_back(name + actions[p_key->getKeyboardAction()]);
        } else if (auto p_mouse = dynamic_cast<const zk::EventMouse *>(p_event)) {
            const char *actions[] = {"click", "held", "move"};
            std::string text = actions[p_mouse->getMouseAction()];
            if (p_mouse->getMouseAction() != zk::MOVED) text += std::to_string(p_mouse->getMouseButton());
            text += "@" + std::to_string(static_cast<int>(p_mouse->getMousePosition().getX())) + "," +
                    std::to_string(static_cast<int>(p_mouse->getMousePosition().getY()));
            texts.push_back(text);
        }
    }
    std::vector<std::string> texts;
};

const int RELEASE_MS = 150;

TEST(TerminalInput, KeyIsHeldUntilItsRepeatsStop) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("d", 0);
    out.step(input, 0);
    EXPECT_EQ("D+ D=", out.text());
    // Auto-repeat within the release time keeps it down without new presses.
    input.feed("d", 100);
    out.step(input, 100);
    EXPECT_EQ("D=", out.text());
    out.step(input, 249);
    EXPECT_EQ("D=", out.text());
    out.step(input, 250);
    EXPECT_EQ("D-", out.text());
    out.step(input, 400);
    EXPECT_EQ("", out.text());
    EXPECT_EQ(zk::Keyboard::UNDEFINED_KEY, input.getHeldKey());
}

TEST(TerminalInput, AnotherKeyReleasesTheHeldOne) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("wd", 0);
    out.step(input, 0);
    EXPECT_EQ("W+ W- D+ D=", out.text());
    // The same key after the release time is a new press, released first.
    input.feed("d", 200);
    out.step(input, 200);
    EXPECT_EQ("D- D+ D=", out.text());
}

TEST(TerminalInput, FunctionKeysElevenAndTwelveAreNeverReportedHeld) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("\x1b[23~", 0);
    out.step(input, 0);
    EXPECT_EQ("#34+", out.text());
    out.step(input, 200);
    EXPECT_EQ("#34-", out.text());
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
    EXPECT_EQ("move@22,12", out.text());
    // A right click and a key in one read keep their order.
    input.feed("\x1b[<2;1;1Mx\x1b[<2;1;1m", 30);
    out.step(input, 30);
    EXPECT_EQ("click1@0,0 X+ X=", out.text());
}

TEST(TerminalInput, LoneEscapeIsPressedWhenNothingFollows) {
    zk::TerminalInput input(-1, RELEASE_MS);
    Delivered out;
    input.feed("\x1b", 0);
    out.step(input, 0);
    EXPECT_EQ("", out.text());
    input.flushPending(33);
    out.step(input, 33);
    EXPECT_EQ("#2+ #2=", out.text());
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
            if (p_key->getKeyboardAction() == zk::KEY_PRESSED) input.waitForKey(nullptr);
        } else {
            seen.push_back("mouse");
        }
    });
    // The press, then the click read before the wait; no held button, no held key.
    EXPECT_EQ((std::vector<std::string>{"key0", "mouse"}), seen);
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

}  // namespace
