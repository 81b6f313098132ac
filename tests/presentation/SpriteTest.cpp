#include "Sprite.h"

#include "LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(Sprite, StartsWithItsDefaults) {
    zk::Sprite sprite(4);
    EXPECT_EQ(0, sprite.getWidth());
    EXPECT_EQ(0, sprite.getHeight());
    EXPECT_EQ(0, sprite.getFrameCount());
    EXPECT_EQ(zk::WHITE, sprite.getColor());
    EXPECT_EQ(1, sprite.getSlowdown());
    EXPECT_EQ(0, sprite.getTransparency());
    EXPECT_EQ("[Undefined]", sprite.getLabel());
}

TEST(Sprite, RefusesFramesBeyondItsCapacity) {
    zk::Sprite sprite(2);
    EXPECT_EQ(0, sprite.addFrame(zk::Frame(1, 1, "a")));
    EXPECT_EQ(0, sprite.addFrame(zk::Frame(1, 1, "b")));
    EXPECT_EQ(-1, sprite.addFrame(zk::Frame(1, 1, "c")));
    EXPECT_EQ(2, sprite.getFrameCount());
    EXPECT_EQ("b", sprite.getFrame(1).getString());
}

TEST(Sprite, FrameNumbersOutOfRangeGiveTheEmptyFrame) {
    zk::Sprite sprite(3);
    sprite.addFrame(zk::Frame(2, 1, "ab"));
    for (int number : {-1, 1, 2, 3}) {
        zk::Frame frame = sprite.getFrame(number);
        EXPECT_EQ(0, frame.getWidth()) << number;
        EXPECT_EQ(0, frame.getHeight()) << number;
        EXPECT_EQ("", frame.getString()) << number;
    }
    zk::Frame first = sprite.getFrame(0);
    EXPECT_EQ(2, first.getWidth());
    EXPECT_EQ("ab", first.getString());
}

TEST(Sprite, UnusableCapacityIsLoggedAndHoldsNothing) {
    zktest::useHeadlessConfig();
    ASSERT_EQ(0, zk::LogManager::getInstance().startUp());
    for (int count : {-1, zk::MAX_SPRITE_FRAMES + 1}) {
        zk::Sprite sprite(count);
        EXPECT_EQ(-1, sprite.addFrame(zk::Frame(1, 1, "a")));
    }
    zk::Sprite empty(0);
    EXPECT_EQ(-1, empty.addFrame(zk::Frame(1, 1, "a")));
    zk::LogManager::getInstance().shutDown();
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "Sprite::Sprite(): Error! Unable to allocate -1 frames."));
    EXPECT_TRUE(zktest::contains(lines, "Sprite::Sprite(): Error! Unable to allocate 1000001 frames."));
}

TEST(Frame, KeepsWhatItIsGiven) {
    zk::Frame empty;
    EXPECT_EQ(0, empty.getWidth());
    EXPECT_EQ(0, empty.getHeight());
    EXPECT_EQ("", empty.getString());
    // The size is not checked against the string.
    zk::Frame frame(3, 2, "abcd");
    EXPECT_EQ(3, frame.getWidth());
    EXPECT_EQ(2, frame.getHeight());
    EXPECT_EQ("abcd", frame.getString());
}
