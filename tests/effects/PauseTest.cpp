/*
 * Drives a Pause object by hand, with events passed straight to eventHandler() in a headless
 * engine that has no window to wait on, and then looks for the logged refusal to pause.
 */
#include "Pause.h"

#include "EventKeyboard.h"
#include "GameManager.h"
#include "LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(Pause, SettingsAndNoWindow) {
    zktest::useHeadlessConfig();
    ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
    zk::Pause *p_pause = new zk::Pause(zk::Keyboard::F10);
    EXPECT_EQ("Pause", p_pause->getType());
    EXPECT_EQ(zk::SPECTRAL, p_pause->getSolidness());

    zk::EventKeyboard other;
    other.setKey(zk::Keyboard::SPACE);
    other.setKeyboardAction(zk::KEY_PRESSED);
    EXPECT_EQ(1, p_pause->eventHandler(&other));  // any other key: handled, nothing happens

    zk::EventKeyboard pause_key;
    pause_key.setKey(zk::Keyboard::F10);
    pause_key.setKeyboardAction(zk::KEY_DOWN);  // the action is not looked at
    EXPECT_EQ(0, p_pause->eventHandler(&pause_key));

    // Zero is also the answer to an event that is not a key; only the log line sought below shows
    // that the pause key was recognised.
    zk::Event step;
    step.setType(zk::STEP_EVENT);
    EXPECT_EQ(0, p_pause->eventHandler(&step));

    // Shut down before the log is read, since line by line flushing is not turned on here.
    zk::GameManager::getInstance().shutDown();
    auto lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(
        lines, "Pause::eventHandler(): DisplayManager unexpectedly returned null window!  Cannot pause."));
}
