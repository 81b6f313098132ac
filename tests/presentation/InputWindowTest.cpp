// Real keyboard and mouse input, sent to a real window by xdotool under the test X server.

#include "InputManager.h"

#include "Config.h"
#include "DisplayManager.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventResize.h"
#include "EventText.h"
#include "GameManager.h"
#include "InputScript.h"
#include "Object.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>  // std::count_if
#include <chrono>
#include <cstdlib>  // std::system
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics.hpp>

// Last: Xlib's macros (None, Status...) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

struct Seen {
    std::string type;  // "key", "mouse", "text" or "resize"
    int action;
    int code;  // key, mouse button, character, or the new width in pixels
    zk::Vector position;
    int step;
    bool repeat = false;
    int modifiers = 0;
    int wheel = 0;
    int cell_x = 0, cell_y = 0;  // mouse: the cell; resize: the new size in cells
};

// Records every keyboard and mouse event it gets, with the step it came in.
class Recorder : public zk::Object {
  public:
    Recorder() {
        registerInterest(zk::KEYBOARD_EVENT);
        registerInterest(zk::MOUSE_EVENT);
        registerInterest(zk::TEXT_EVENT);
        registerInterest(zk::RESIZE_EVENT);
    }
    int eventHandler(const zk::Event *p_event) override {
        words.push_back(zktest::describeInput(p_event));
        if (p_event->getType() == zk::KEYBOARD_EVENT) {
            auto *p_k = static_cast<const zk::EventKeyboard *>(p_event);
            Seen s{"key", p_k->getKeyboardAction(), p_k->getKey(), zk::Vector(), step};
            s.repeat = p_k->isRepeat();
            s.modifiers = p_k->getModifiers();
            seen.push_back(s);
            return 1;
        }
        if (p_event->getType() == zk::MOUSE_EVENT) {
            auto *p_m = static_cast<const zk::EventMouse *>(p_event);
            Seen s{"mouse", p_m->getMouseAction(), p_m->getMouseButton(), p_m->getMousePosition(), step};
            s.modifiers = p_m->getModifiers();
            s.wheel = p_m->getWheel();
            s.cell_x = p_m->getCellX();
            s.cell_y = p_m->getCellY();
            seen.push_back(s);
            return 1;
        }
        if (p_event->getType() == zk::TEXT_EVENT) {
            auto *p_t = static_cast<const zk::EventText *>(p_event);
            seen.push_back({"text", 0, static_cast<int>(p_t->getCode()), zk::Vector(), step});
            return 1;
        }
        if (p_event->getType() == zk::RESIZE_EVENT) {
            auto *p_r = static_cast<const zk::EventResize *>(p_event);
            Seen s{"resize", 0, p_r->getWidth(), zk::Vector(0, static_cast<float>(p_r->getHeight())), step};
            s.cell_x = p_r->getColumns();
            s.cell_y = p_r->getRows();
            seen.push_back(s);
            return 1;
        }
        return 0;
    }
    std::u32string text() const {
        std::u32string out;
        for (const Seen &s : seen) {
            if (s.type == "text") out += static_cast<char32_t>(s.code);
        }
        return out;
    }
    std::vector<Seen> of(const std::string &type) const {
        std::vector<Seen> out;
        for (const Seen &s : seen) {
            if (s.type == type) out.push_back(s);
        }
        return out;
    }
    std::vector<Seen> keys(int key) const {
        std::vector<Seen> out;
        for (const Seen &s : seen) {
            if (s.type == "key" && s.code == key) out.push_back(s);
        }
        return out;
    }
    std::vector<Seen> mouse(int action) const {
        std::vector<Seen> out;
        for (const Seen &s : seen) {
            if (s.type == "mouse" && s.action == action) out.push_back(s);
        }
        return out;
    }
    std::vector<Seen> seen;
    std::vector<std::string> words;
    int step = 0;
};

void xdotool(const std::string &args) {
    // A UTF-8 locale, so that xdotool reads the characters it types as the script spells them.
    std::string command = "LC_ALL=C.UTF-8 xdotool " + args;
    ASSERT_EQ(0, std::system(command.c_str())) << command;
}

// Gives a key of the X server's keymap that has no symbols (the test server's US layout leaves
// some) the character code, or takes it away again with code 0. Returns the key, or 0. xdotool
// types a character beyond the layout by mapping it to a spare key for a moment, which the window
// never learns (it reads the keymap once); a character that is in the keymap when the window
// opens arrives as a player's would.
int mapSpareKey(KeySym lower, KeySym upper, int keycode = 0) {
    Display *p_display = XOpenDisplay(nullptr);
    if (!p_display) return 0;
    int min_code = 0, max_code = 0, per_code = 0;
    XDisplayKeycodes(p_display, &min_code, &max_code);
    if (keycode == 0) {
        KeySym *p_map = XGetKeyboardMapping(p_display, static_cast<KeyCode>(min_code),
                                            max_code - min_code + 1, &per_code);
        // From the top: the low codes are the keyboard's own keys.
        for (int code = max_code; code >= min_code && keycode == 0; code--) {
            bool empty = true;
            for (int i = 0; i < per_code; i++)
                empty = empty && p_map[(code - min_code) * per_code + i] == NoSymbol;
            if (empty) keycode = code;
        }
        XFree(p_map);
    }
    if (keycode != 0) {
        KeySym symbols[2] = {lower, upper};
        XChangeKeyboardMapping(p_display, keycode, 2, symbols, 1);
        XSync(p_display, False);
    }
    XCloseDisplay(p_display);
    return keycode;
}

}  // namespace

class InputWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::keepGraphicsDriverLoaded();
        zktest::useConfig("font_file:" + zktest::sourcePath("zk-font.ttf") + ",\n");
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
        recorder = new Recorder();
        sf::RenderWindow *p_window = zk::DisplayManager::getInstance().getWindow();
        ASSERT_NE(nullptr, p_window);
        origin = p_window->getPosition();
        // Keyboard input follows the pointer: there is no window manager to give focus.
        pointAt(500, 400);
        step();
        recorder->seen.clear();
    }
    void TearDown() override {
        // Let go of anything a failed test left held.
        std::system("xdotool keyup w keyup F11 mouseup 1 >/dev/null 2>&1");
        zk::GameManager::getInstance().shutDown();
    }

    // Moves the pointer to a pixel of the window and waits until the server has it there. (xdotool's
    // own --sync waits forever when the pointer is there already.)
    void pointAt(int x, int y) {
        xdotool("mousemove " + std::to_string(origin.x + x) + " " + std::to_string(origin.y + y));
        const sf::Window &window = *zk::DisplayManager::getInstance().getWindow();
        for (int i = 0; i < 100 && sf::Mouse::getPosition(window) != sf::Vector2i(x, y); i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // One turn of input, as the game loop makes it.
    void step() {
        zk::InputManager::getInstance().getInput();
        recorder->step++;
    }

    // Runs turns until done() holds or `turns` turns of 10 ms have passed; X events arrive
    // asynchronously.
    bool stepUntil(const std::function<bool()> &done, int turns = 100) {
        for (int i = 0; i < turns; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            step();
            if (done()) return true;
        }
        return false;
    }

    Recorder *recorder = nullptr;
    sf::Vector2i origin;
};

TEST_F(InputWindowTest, KeyPressedAndReleased) {
    xdotool("key a");
    ASSERT_TRUE(stepUntil([&] { return recorder->keys(zk::Keyboard::A).size() >= 2; }));
    auto a = recorder->keys(zk::Keyboard::A);
    EXPECT_EQ(36, zk::Keyboard::A);
    EXPECT_EQ(zk::KEY_PRESSED, a[0].action);
    EXPECT_EQ(zk::KEY_RELEASED, a.back().action);
    step();
    EXPECT_EQ(a.size(), recorder->keys(zk::Keyboard::A).size());  // nothing while it is up
}

TEST_F(InputWindowTest, HeldKeyIsReportedEveryStep) {
    xdotool("keydown w");
    ASSERT_TRUE(stepUntil([&] { return !recorder->keys(zk::Keyboard::W).empty(); }));
    step();
    step();
    xdotool("keyup w");
    ASSERT_TRUE(stepUntil([&] { return recorder->keys(zk::Keyboard::W).back().action == zk::KEY_RELEASED; }));

    auto w = recorder->keys(zk::Keyboard::W);
    EXPECT_EQ(58, zk::Keyboard::W);
    ASSERT_GE(w.size(), 5u);
    EXPECT_EQ(zk::KEY_PRESSED, w[0].action);
    int pressed = 0, down = 0;
    for (const Seen &s : w) {
        pressed += s.action == zk::KEY_PRESSED && !s.repeat;
        down += s.action == zk::KEY_DOWN;
    }
    EXPECT_EQ(1, pressed);
    EXPECT_GE(down, 3);
    // The press comes before the hold report of its own step.
    EXPECT_EQ(zk::KEY_DOWN, w[1].action);
    EXPECT_EQ(w[0].step, w[1].step);
}

TEST_F(InputWindowTest, F11IsNeverHeldAndUnlistedKeysGetCodePlus97) {
    xdotool("keydown F11");
    ASSERT_TRUE(stepUntil([&] { return !recorder->keys(zk::Keyboard::F11).empty(); }));
    step();
    step();
    xdotool("keyup F11");
    ASSERT_TRUE(stepUntil([&] { return recorder->keys(zk::Keyboard::F11).size() >= 2; }));
    auto f11 = recorder->keys(zk::Keyboard::F11);
    ASSERT_EQ(2u, f11.size());
    EXPECT_EQ(34, zk::Keyboard::F11);
    EXPECT_EQ(zk::KEY_PRESSED, f11[0].action);
    EXPECT_EQ(zk::KEY_RELEASED, f11[1].action);

    xdotool("key Home");
    ASSERT_TRUE(stepUntil([&] { return recorder->keys(64 + 97).size() >= 2; }));
    EXPECT_EQ(zk::KEY_PRESSED, recorder->keys(161)[0].action);
}

// The same keys the terminal tests type, with the same names and text.
TEST_F(InputWindowTest, KeysByNameTextAndModifiers) {
    xdotool("key Home End Prior Next Delete F5 Insert KP_7");
    const int named[] = {zk::Keyboard::HOME,     zk::Keyboard::END,    zk::Keyboard::PAGEUP,
                         zk::Keyboard::PAGEDOWN, zk::Keyboard::DELETE, zk::Keyboard::F5,
                         zk::Keyboard::INSERT,   zk::Keyboard::NUMPAD7};
    ASSERT_TRUE(stepUntil([&] { return recorder->keys(zk::Keyboard::NUMPAD7).size() >= 2; }));
    for (int key : named) {
        ASSERT_EQ(2u, recorder->keys(key).size()) << key;
        EXPECT_EQ(zk::KEY_PRESSED, recorder->keys(key)[0].action) << key;
        EXPECT_EQ(zk::KEY_RELEASED, recorder->keys(key)[1].action) << key;
    }
    // Editing and function keys type nothing; the keypad types its digit.
    EXPECT_EQ(U"7", recorder->text());

    recorder->seen.clear();
    // (Characters beyond the server's keymap, such as é, are typed by the scripts below, which give
    // the keymap a key for them before the window opens.)
    xdotool("type '<?'");
    xdotool("key shift+d ctrl+a");
    ASSERT_TRUE(stepUntil([&] { return recorder->keys(zk::Keyboard::A).size() >= 2; }));
    EXPECT_EQ(U"<?D", recorder->text());
    auto d = recorder->keys(zk::Keyboard::D);
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(zk::SHIFT_MODIFIER, d[0].modifiers);
    EXPECT_EQ(zk::CTRL_MODIFIER, recorder->keys(zk::Keyboard::A)[0].modifiers);
}

TEST_F(InputWindowTest, HeldKeyRepeatsUntilReleased) {
    xdotool("keydown w");
    // The server's repeat starts after its delay (660 ms by default).
    bool repeated = stepUntil(
        [&] {
            for (const Seen &s : recorder->keys(zk::Keyboard::W)) {
                if (s.repeat) return true;
            }
            return false;
        },
        500);
    xdotool("keyup w");
    ASSERT_TRUE(repeated);
    ASSERT_TRUE(stepUntil([&] { return recorder->keys(zk::Keyboard::W).back().action == zk::KEY_RELEASED; }));
    auto w = recorder->keys(zk::Keyboard::W);
    EXPECT_FALSE(w[0].repeat);
    int releases = 0;
    for (const Seen &s : w) releases += s.action == zk::KEY_RELEASED;
    EXPECT_EQ(1, releases);
    // Typed text repeats with its key.
    EXPECT_GE(recorder->text().size(), 2u);
}

TEST_F(InputWindowTest, WheelReleaseAndModifiersOnClicks) {
    pointAt(64, 96);
    recorder->seen.clear();
    xdotool("click 4");
    xdotool("click 5");
    xdotool("keydown ctrl click 1 keyup ctrl");
    ASSERT_TRUE(stepUntil([&] { return !recorder->mouse(zk::RELEASED).empty(); }));
    auto wheel = recorder->mouse(zk::WHEEL);
    ASSERT_EQ(2u, wheel.size());
    EXPECT_EQ(1, wheel[0].wheel);
    EXPECT_EQ(-1, wheel[1].wheel);
    EXPECT_EQ(5, wheel[0].cell_x);
    EXPECT_EQ(3, wheel[0].cell_y);
    auto clicks = recorder->mouse(zk::CLICKED);
    ASSERT_EQ(1u, clicks.size());
    EXPECT_EQ(zk::CTRL_MODIFIER, clicks[0].modifiers);
    EXPECT_EQ(zk::Mouse::LEFT, recorder->mouse(zk::RELEASED)[0].code);
}

// A resized window says so, and keeps the picture's proportions: the pointer's cell is the cell drawn
// under it, in the letterboxed picture.
TEST_F(InputWindowTest, ResizeIsReportedAndKeepsTheCellsProportions) {
    sf::RenderWindow *p_window = zk::DisplayManager::getInstance().getWindow();
    p_window->setSize(sf::Vector2u(1200, 1000));
    ASSERT_TRUE(stepUntil([&] { return !recorder->of("resize").empty(); }, 300));
    Seen resize = recorder->of("resize").back();
    EXPECT_EQ(1200, resize.code);
    EXPECT_EQ(1000, static_cast<int>(resize.position.getY()));
    EXPECT_EQ(93, resize.cell_x);  // cells of 12.8 x 32 pixels
    EXPECT_EQ(31, resize.cell_y);
    // 1024 x 768 scaled by 1200 / 1024 is 900 pixels high, centred: it starts at row 50, and cell
    // (5, 3) of the picture at (5 * 12.8 * 1.17, 50 + 3 * 32 * 1.17) = (75, 162.5). Stretched, the
    // same spot would be cell (5, 4).
    recorder->seen.clear();
    pointAt(80, 170);
    ASSERT_TRUE(stepUntil([&] { return !recorder->mouse(zk::MOVED).empty(); }));
    EXPECT_EQ(5, recorder->mouse(zk::MOVED).back().cell_x);
    EXPECT_EQ(3, recorder->mouse(zk::MOVED).back().cell_y);
}

TEST_F(InputWindowTest, ClickHoldAndMove) {
    pointAt(64, 96);
    recorder->seen.clear();
    xdotool("mousedown 1");
    ASSERT_TRUE(stepUntil([&] { return !recorder->mouse(zk::CLICKED).empty(); }));
    int click_step = recorder->mouse(zk::CLICKED)[0].step;
    step();
    step();
    xdotool("mouseup 1");
    stepUntil([&] { return recorder->mouse(zk::PRESSED).back().step < recorder->step - 1; });

    auto clicks = recorder->mouse(zk::CLICKED);
    ASSERT_EQ(1u, clicks.size());
    EXPECT_EQ(zk::Mouse::LEFT, clicks[0].code);
    EXPECT_EQ(zk::Vector(5, 3), clicks[0].position);
    auto held = recorder->mouse(zk::PRESSED);
    ASSERT_GE(held.size(), 3u);
    for (const Seen &s : held) {
        EXPECT_EQ(zk::Mouse::LEFT, s.code);
        EXPECT_EQ(zk::Vector(5, 3), s.position);
    }
    // The click's own step also reports the held button, after the click.
    bool held_after_click = false;
    bool click_seen = false;
    for (const Seen &s : recorder->seen) {
        if (s.type != "mouse" || s.step != click_step) continue;
        if (s.action == zk::CLICKED) click_seen = true;
        if (s.action == zk::PRESSED && click_seen) held_after_click = true;
    }
    EXPECT_TRUE(held_after_click);

    recorder->seen.clear();
    pointAt(128 + 6, 32 * 10);
    ASSERT_TRUE(stepUntil([&] { return !recorder->mouse(zk::MOVED).empty(); }));
    zk::Vector moved = recorder->mouse(zk::MOVED).back().position;
    EXPECT_FLOAT_EQ(134 / 12.8f, moved.getX());
    EXPECT_FLOAT_EQ(10, moved.getY());
    EXPECT_EQ(zk::Mouse::UNDEFINED_MOUSE_BUTTON, recorder->mouse(zk::MOVED).back().code);
}

// Taps as short as xdotool makes them, all done before the step reads the queue: each click still
// carries its own button and the key its press, and nothing is reported as held.
TEST_F(InputWindowTest, TapsWithinOneStepKeepTheirButtonAndKey) {
    pointAt(64, 96);
    recorder->seen.clear();
    xdotool("click 1");
    xdotool("click 3");
    xdotool("click 2");
    xdotool("key e");
    ASSERT_TRUE(stepUntil([&] {
        return recorder->mouse(zk::CLICKED).size() >= 3 && recorder->keys(zk::Keyboard::E).size() >= 2;
    }));
    auto clicks = recorder->mouse(zk::CLICKED);
    ASSERT_EQ(3u, clicks.size());
    EXPECT_EQ(zk::Mouse::LEFT, clicks[0].code);
    EXPECT_EQ(zk::Mouse::RIGHT, clicks[1].code);
    EXPECT_EQ(zk::Mouse::MIDDLE, clicks[2].code);
    EXPECT_EQ(zk::Vector(5, 3), clicks[0].position);
    auto e = recorder->keys(zk::Keyboard::E);
    ASSERT_EQ(2u, e.size());
    EXPECT_EQ(zk::KEY_PRESSED, e[0].action);
    EXPECT_EQ(zk::KEY_RELEASED, e[1].action);
    EXPECT_TRUE(recorder->mouse(zk::PRESSED).empty());

    // With the left button held, a right click is still a right click.
    recorder->seen.clear();
    xdotool("mousedown 1");
    ASSERT_TRUE(stepUntil([&] { return !recorder->mouse(zk::CLICKED).empty(); }));
    xdotool("click 3");
    ASSERT_TRUE(stepUntil([&] { return recorder->mouse(zk::CLICKED).size() >= 2; }));
    xdotool("mouseup 1");
    EXPECT_EQ(zk::Mouse::RIGHT, recorder->mouse(zk::CLICKED)[1].code);
}

// The scripts the terminal tests also play (TerminalInputScriptTest.cpp), expecting the same events.
class InputScriptWindowTest : public InputWindowTest,
                              public ::testing::WithParamInterface<zktest::InputScript> {
  protected:
    void SetUp() override {
        if (*GetParam().xdotool == '\0') GTEST_SKIP() << "a window has no such input";
        // Before the window opens, which reads the keymap then.
        eacute_key = mapSpareKey(XK_eacute, XK_Eacute);
        ASSERT_NE(0, eacute_key);
        InputWindowTest::SetUp();
        pointAt(70, 100);  // over cell (5, 3)
        step();
        recorder->words.clear();
    }
    void TearDown() override {
        InputWindowTest::TearDown();
        if (eacute_key != 0) mapSpareKey(NoSymbol, NoSymbol, eacute_key);
    }

    std::string comparable() const { return zktest::comparableInput(recorder->words, GetParam().text_only); }
    // Steps until what came ends with the sentinel's events; false when they never came.
    bool stepUntilSentinel() {
        std::string sentinel = GetParam().text_only ? zktest::SENTINEL_TEXT : zktest::SENTINEL_EXPECTED;
        return stepUntil(
            [&] {
                std::string seen = comparable();
                return seen.size() >= sentinel.size() &&
                       seen.compare(seen.size() - sentinel.size(), sentinel.size(), sentinel) == 0;
            },
            1000);
    }

    int eacute_key = 0;
};

TEST_P(InputScriptWindowTest, DeliversTheSameEventsAsTheTerminal) {
    const zktest::InputScript &script = GetParam();
    std::string args = script.xdotool;
    size_t window_mark = args.find("%WINDOW");
    if (window_mark != std::string::npos) {
        auto handle = zk::DisplayManager::getInstance().getWindow()->getSystemHandle();
        args.replace(window_mark, 7, std::to_string(static_cast<unsigned long>(handle)));
    }
    if (script.hold) {
        xdotool("keydown " + args);
        // The server's repeat starts after its delay (660 ms by default).
        bool repeated = stepUntil([&] { return comparable().find("+r") != std::string::npos; }, 1000);
        xdotool("keyup " + args);
        ASSERT_TRUE(repeated) << comparable();
    } else {
        xdotool(args);
    }
    xdotool(zktest::SENTINEL_XDOTOOL);
    std::string sentinel = script.text_only ? zktest::SENTINEL_TEXT : zktest::SENTINEL_EXPECTED;
    EXPECT_TRUE(stepUntilSentinel()) << comparable();
    EXPECT_EQ(std::string(script.expected) + " " + sentinel, comparable());
}

INSTANTIATE_TEST_SUITE_P(Scripts, InputScriptWindowTest, ::testing::ValuesIn(zktest::inputScripts()),
                         [](const ::testing::TestParamInfo<zktest::InputScript> &info) {
                             return std::string(info.param.name);
                         });

// Alt+Enter belongs to the window: it goes full screen and back, the game is told the new size each
// time, and neither Enter nor a character reaches the game. Alt, pressed in the window that is
// replaced, comes up for the game: held on, its release comes to the new window; let go during the
// change, the release is made up.
TEST_F(InputWindowTest, AltEnterTogglesFullScreen) {
    sf::RenderWindow *p_window = zk::DisplayManager::getInstance().getWindow();
    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // Words of a key and action, whatever the modifiers: Alt's release comes with Alt.
    auto count = [&](const std::string &word) {
        return std::count_if(recorder->words.begin(), recorder->words.end(),
                             [&](const std::string &w) { return w.rfind(word, 0) == 0; });
    };
    recorder->words.clear();
    // Held, so that Enter's repeats and release come to the new window.
    xdotool("keydown alt keydown Return");
    ASSERT_TRUE(stepUntil([&] { return !recorder->of("resize").empty(); }, 1000))
        << zktest::comparableInput(recorder->words, false);
    EXPECT_EQ(desktop.width, p_window->getSize().x);
    EXPECT_EQ(desktop.height, p_window->getSize().y);
    xdotool("keyup Return keyup alt");
    // The sentinel shows that the keys still come, and that nothing else came before it.
    xdotool(zktest::SENTINEL_XDOTOOL);
    ASSERT_TRUE(stepUntil([&] { return recorder->keys(zk::Keyboard::Z).size() >= 2; }, 1000));
    std::string full = "resize" + std::to_string(desktop.width) + "x" + std::to_string(desktop.height) + "/" +
                       std::to_string(desktop.width * 10 / 128) + "x" + std::to_string(desktop.height / 32);
    EXPECT_EQ(full + " " + zktest::SENTINEL_EXPECTED, zktest::comparableInput(recorder->words, false));
    EXPECT_EQ(1, count("LAlt+"));
    EXPECT_EQ(1, count("LAlt-"));

    recorder->words.clear();
    recorder->seen.clear();
    xdotool("key alt+Return");
    ASSERT_TRUE(stepUntil([&] { return !recorder->of("resize").empty(); }, 1000))
        << zktest::comparableInput(recorder->words, false);
    EXPECT_EQ(1024u, p_window->getSize().x);
    EXPECT_EQ(768u, p_window->getSize().y);
    pointAt(500, 400);
    xdotool(zktest::SENTINEL_XDOTOOL);
    ASSERT_TRUE(stepUntil([&] { return recorder->keys(zk::Keyboard::Z).size() >= 2; }, 1000));
    EXPECT_EQ(std::string("resize1024x768/80x24 ") + zktest::SENTINEL_EXPECTED,
              zktest::comparableInput(recorder->words, false));
    EXPECT_EQ(count("LAlt+"), count("LAlt-"));
}
