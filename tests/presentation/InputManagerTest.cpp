/*
 * Checks the input manager without real key presses, and the keyboard and mouse events it deals
 * in. One test runs a whole headless start and stop and judges it by the log. The others call
 * conversions and accessors directly, without starting the engine. The key table test is built
 * only where there is a window library, because it feeds in SFML's own key events. Several
 * expectations are plain numbers or strings, so renumbering a key or renaming an event type fails
 * here even if the code still agrees with itself.
 */
#include "InputManager.h"

#include "BuildOptions.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "GameManager.h"
#include "LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#if ZK_HAS_WINDOW
#include <SFML/Graphics.hpp>
#endif

TEST(InputManager, HeadlessStartsAndSendsNothing) {
    zktest::useHeadlessConfig();
    // Set before start-up so that it covers the start-up messages as well.
    zk::LogManager::getInstance().setLogLevel(5);
    ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
    zk::InputManager &input = zk::InputManager::getInstance();
    EXPECT_TRUE(input.isStarted());
    input.getInput();  // no window: nothing to poll, nothing logged
    zk::GameManager::getInstance().shutDown();
    // The log manager is a single shared object, so a raised level would carry over into later
    // tests.
    zk::LogManager::getInstance().setLogLevel(0);
    // Read only after shutDown, since the "successfully stopped" line is written there.
    auto lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "InputManager::startUp(): not doing input since in headless mode."));
    EXPECT_TRUE(zktest::contains(lines, "InputManager::startUp(): successfully started."));
    EXPECT_TRUE(zktest::contains(lines, "InputManager::shutDown(): successfully stopped."));
    EXPECT_FALSE(zktest::contains(
        lines, "InputManager::getInput(): DisplayManager unexpectedly returned null window!"));
}

TEST(InputManager, AcceptsOnlyKeyboardAndMouse) {
    zk::InputManager &input = zk::InputManager::getInstance();
    EXPECT_TRUE(input.isValid("zk-keyboard"));
    EXPECT_TRUE(input.isValid("zk-mouse"));
    EXPECT_FALSE(input.isValid("zk-step"));
    EXPECT_FALSE(input.isValid("zk-view"));
}

// From SFML's own key events, for the games that read the window themselves.
#if ZK_HAS_WINDOW
TEST(InputManager, KeyTableAndUnlistedKeys) {
    zk::InputManager &input = zk::InputManager::getInstance();
    struct Case {
        sf::Keyboard::Key sfml;
        int key;
    };
    // Listed keys have consecutive numbers: F1 to F12 are 24 to 35, A to Z 36 to 61, then 1 to 9
    // and last 0 at 71. An unlisted key gets its SFML code plus 97: Home is 64 + 97 = 161, and
    // Unknown, at -1, becomes 96, still above the listed keys.
    const Case cases[] = {
        {sf::Keyboard::Space, zk::Keyboard::SPACE},
        {sf::Keyboard::Enter, zk::Keyboard::RETURN},
        {sf::Keyboard::Subtract, zk::Keyboard::MINUS},
        {sf::Keyboard::Add, zk::Keyboard::PLUS},
        {sf::Keyboard::F1, 24},
        {sf::Keyboard::F10, 33},
        {sf::Keyboard::F11, 34},
        {sf::Keyboard::F12, 35},
        {sf::Keyboard::A, 36},
        {sf::Keyboard::Z, 61},
        {sf::Keyboard::Num1, 62},
        {sf::Keyboard::Num9, 70},
        {sf::Keyboard::Num0, 71},
        {sf::Keyboard::BackSpace, 72},
        {sf::Keyboard::Home, 64 + 97},
        {sf::Keyboard::Numpad0, 75 + 97},
        {sf::Keyboard::Hyphen, 56 + 97},
        {sf::Keyboard::Unknown, -1 + 97},
        {sf::Keyboard::F13, 97 + 97},
        {sf::Keyboard::LAlt, 39 + 97},
    };
    for (const Case &c : cases) {
        // The braces zero the modifier flags, which SFML's struct would otherwise leave unset.
        sf::Event::KeyEvent key_event{};
        key_event.code = c.sfml;
        zk::EventKeyboard keyboard = input.toEventKeyboard(key_event);
        EXPECT_EQ(c.key, keyboard.getKey()) << "SFML key " << c.sfml;
        // The conversion fills in the key but not the action; whoever uses the event has to set
        // that.
        EXPECT_EQ(zk::UNDEFINED_KEYBOARD_ACTION, keyboard.getKeyboardAction());
    }
}
#endif

TEST(InputManager, KeyText) {
    using namespace zk::Keyboard;
    EXPECT_EQ(" ", zk::toString(SPACE));
    EXPECT_EQ("\\", zk::toString(BACKSLASH));
    EXPECT_EQ("\"", zk::toString(QUOTE));
    EXPECT_EQ("A", zk::toString(A));
    EXPECT_EQ("Z", zk::toString(Z));
    EXPECT_EQ("1", zk::toString(NUM1));
    EXPECT_EQ("0", zk::toString(NUM0));
    EXPECT_EQ("", zk::toString(RETURN));
    EXPECT_EQ("", zk::toString(F12));
    // 161 is the number Home gets in the table above; a key outside the listed range has no text,
    // just as Return and F12 have none.
    EXPECT_EQ("", zk::toString(static_cast<Key>(161)));
}

TEST(InputEvents, DefaultsAndCopies) {
    zk::EventKeyboard k;
    EXPECT_EQ("zk-keyboard", k.getType());
    EXPECT_EQ(zk::Keyboard::UNDEFINED_KEY, k.getKey());
    EXPECT_EQ(zk::NO_MODIFIER, k.getModifiers());
    k.setKey(zk::Keyboard::Q);
    k.setKeyboardAction(zk::KEY_DOWN);
    // Modifiers are bits combined in one value, so the copy must report Shift and Alt but not
    // Ctrl.
    k.setModifiers(zk::SHIFT_MODIFIER | zk::ALT_MODIFIER);
    zk::EventKeyboard copy(k);
    EXPECT_EQ("zk-keyboard", copy.getType());
    EXPECT_EQ(zk::Keyboard::Q, copy.getKey());
    EXPECT_EQ(zk::KEY_DOWN, copy.getKeyboardAction());
    EXPECT_TRUE(copy.isShift());
    EXPECT_FALSE(copy.isCtrl());
    EXPECT_TRUE(copy.isAlt());

    zk::EventMouse m;
    EXPECT_EQ("zk-mouse", m.getType());
    EXPECT_EQ(zk::UNDEFINED_MOUSE_ACTION, m.getMouseAction());
    EXPECT_EQ(zk::Mouse::UNDEFINED_MOUSE_BUTTON, m.getMouseButton());
    // The default position is also a real cell, so it cannot show that an event is unset; the
    // undefined action and button do.
    EXPECT_EQ(zk::Vector(0, 0), m.getMousePosition());
    EXPECT_EQ(zk::NO_MODIFIER, m.getModifiers());
    m.setModifiers(zk::CTRL_MODIFIER);
    EXPECT_FALSE(m.isShift());
    EXPECT_TRUE(m.isCtrl());
    EXPECT_FALSE(m.isAlt());
}
