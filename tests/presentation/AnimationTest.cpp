/*
 * Drives zk::Animation through its public calls and checks the frame index, slowdown count, box,
 * modified flag and text form that result. A shared fixture starts the log, display and resource
 * managers headless and builds a three-frame sprite for the tests to attach with setSprite().
 * Drawing tests read the index before each draw, or swap buffers and read the cell back from the
 * display's screen. A new animation counts as modified, so tests call serialize("") to clear the
 * flag before checking what sets it again.
 */
#include "Animation.h"

#include "Config.h"
#include "DisplayManager.h"
#include "Frame.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "Sprite.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>  // INT_MAX
#include <vector>

namespace {

// The managers are shared instances that outlive a test, so each test starts and stops them
// itself. A failed ASSERT in SetUp() skips the test body, but TearDown() still runs.
class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The configuration must be loaded before the display starts, or the display would not
        // come up headless.
        zktest::useHeadlessConfig();
        zk::Config::getInstance().loadConfig();
        ASSERT_EQ(0, zk::LogManager::getInstance().startUp());
        // Lets a test read zelkor.log while the log manager is still running.
        zk::LogManager::getInstance().setFlush(true);
        ASSERT_EQ(0, zk::DisplayManager::getInstance().startUp());
        ASSERT_EQ(0, zk::ResourceManager::getInstance().startUp());
        // Three one-character frames, each shown for two draws.
        for (const char *picture : {"a", "b", "c"}) ASSERT_EQ(0, sprite.addFrame(zk::Frame(1, 1, picture)));
        sprite.setSlowdown(2);
        sprite.setLabel("ship");
    }
    void TearDown() override {
        // Stops the managers in the reverse of their starting order, the log last.
        zk::ResourceManager::getInstance().shutDown();
        zk::DisplayManager::getInstance().shutDown();
        // Undoes the level a test may have raised, which would otherwise carry over into the next
        // one.
        zk::LogManager::getInstance().setLogLevel(0);
        zk::LogManager::getInstance().shutDown();
    }

    // The frame shown by each of n draws.
    static std::vector<int> shownFrames(zk::Animation &animation, int n) {
        // The index is read before draw(), because draw() may already step to the next frame. Read
        // afterwards, the second draw at slowdown 2 would report 1 instead of 0.
        std::vector<int> shown;
        for (int i = 0; i < n; i++) {
            shown.push_back(animation.getIndex());
            animation.draw(zk::Vector(10, 5));
        }
        return shown;
    }

    // Animations keep this sprite's address. As a fixture member it outlives the test's local
    // animations, and each test gets a fresh one, so changing its slowdown affects no other test.
    zk::Sprite sprite{3};
};

}  // namespace

// With slowdown 2, draws 1 and 2 show frame 0, draws 3 and 4 frame 1, draws 5 and 6 frame 2, and
// the seventh wraps round to frame 0.
TEST_F(AnimationTest, EachFrameStaysForSlowdownDraws) {
    zk::Animation animation;
    animation.setSprite(&sprite);
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 2, 2, 0}), shownFrames(animation, 7));
}

TEST_F(AnimationTest, SlowdownZeroStepsEveryDraw) {
    sprite.setSlowdown(0);
    zk::Animation animation;
    animation.setSprite(&sprite);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), shownFrames(animation, 4));
}

TEST_F(AnimationTest, FrozenAnimationKeepsItsFrameAndStaysUnmodified) {
    zk::Animation animation;
    animation.setSprite(&sprite);
    // A count of -1 freezes the animation: draw() neither steps the index nor touches the count.
    // Unfrozen, five draws at slowdown 2 would have reached frame 2.
    animation.setSlowdownCount(-1);
    animation.serialize("");
    ASSERT_FALSE(animation.isModified());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), shownFrames(animation, 5));
    EXPECT_EQ(-1, animation.getSlowdownCount());
    EXPECT_FALSE(animation.isModified());
}

TEST_F(AnimationTest, OutOfRangeIndexOrCountShowsTheFirstFrameWithoutOverflow) {
    // Values that serialized text can carry; the sanitizer build reports any signed overflow.
    struct Case {
        int index;
        int slowdown_count;
        int index_after;
    };
    // The sprite has frames 0 to 2, so 7, -3 and INT_MAX are all drawn as frame 0. A count of 0 is
    // still below the slowdown of 2, so the index stays 0; a count of INT_MAX is already past it,
    // so the same draw steps on to frame 1.
    const Case cases[] = {{7, 0, 0}, {-3, 0, 0}, {INT_MAX, 0, 0}, {0, INT_MAX, 1}, {INT_MAX, INT_MAX, 1}};
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    for (const Case &c : cases) {
        zk::Animation animation;
        animation.setSprite(&sprite);
        animation.setIndex(c.index);
        animation.setSlowdownCount(c.slowdown_count);
        animation.draw(zk::Vector(10, 5));
        // The screen holds the last swapped frame, so the drawn cell can be read only after this
        // call.
        display.swapBuffers();
        EXPECT_EQ(U'a', display.getScreen().at(10, 5).ch) << c.index << " " << c.slowdown_count;
        EXPECT_EQ(c.index_after, animation.getIndex()) << c.index << " " << c.slowdown_count;
    }
}

// A missing sprite is no error: draw() returns 0 and leaves index and count alone.
TEST_F(AnimationTest, WithoutSpriteDrawsNothingAndHasOneCellBox) {
    zk::Animation animation;
    EXPECT_EQ(0, animation.draw(zk::Vector(3, 3)));
    EXPECT_EQ(0, animation.getIndex());
    EXPECT_EQ(0, animation.getSlowdownCount());
    EXPECT_EQ(zk::Box(zk::Vector(-0.5f, -0.5f), 0.99f, 0.99f), animation.getBox());
}

TEST_F(AnimationTest, BoxFitsTheSprite) {
    zk::Sprite wide(1);
    wide.setWidth(3);
    wide.setHeight(1);
    zk::Animation animation;
    animation.setSprite(&wide);
    // The box is centred on the origin, its corner at minus half the size: width 3 and height 1
    // give (-1.5, -0.5).
    EXPECT_EQ(zk::Box(zk::Vector(-1.5f, -0.5f), 3, 1), animation.getBox());
    // Resized after setSprite(), to show that getBox() follows the sprite's present size and not
    // the one it had when attached.
    wide.setWidth(4);
    wide.setHeight(2);
    EXPECT_EQ(zk::Box(zk::Vector(-2, -1), 4, 2), animation.getBox());
}

TEST_F(AnimationTest, SettersMarkModifiedOnlyOnChange) {
    zk::Animation animation;
    EXPECT_TRUE(animation.isModified());
    animation.serialize("");
    // These are the values a new animation already holds, so none of the three calls is a change.
    animation.setIndex(0);
    animation.setSlowdownCount(0);
    animation.setName("");
    EXPECT_FALSE(animation.isModified());
    animation.setIndex(2);
    EXPECT_TRUE(animation.isModified());
    animation.serialize("");
    // A new sprite takes its label as the name and starts from its first frame, count untouched.
    animation.setSlowdownCount(1);
    animation.setSprite(&sprite);
    EXPECT_EQ("ship", animation.getName());
    EXPECT_EQ(0, animation.getIndex());
    EXPECT_EQ(1, animation.getSlowdownCount());
    animation.serialize("");
    // Detaching the sprite counts as a change but leaves the name behind.
    animation.setSprite(nullptr);
    EXPECT_TRUE(animation.isModified());
    EXPECT_EQ(nullptr, animation.getSprite());
    EXPECT_EQ("ship", animation.getName());
}

TEST_F(AnimationTest, CopiesCarryEveryField) {
    zk::Animation animation;
    animation.setSprite(&sprite);
    // Index and count differ from a new animation's zeros, so a field left out of the copy would
    // show.
    animation.setIndex(2);
    animation.setSlowdownCount(1);
    // Clears the source's flag. The target starts out modified, so the last check proves that the
    // flag is copied too.
    animation.serialize("");
    zk::Animation copy;
    copy = animation;
    EXPECT_EQ(&sprite, copy.getSprite());
    EXPECT_EQ(2, copy.getIndex());
    EXPECT_EQ(1, copy.getSlowdownCount());
    EXPECT_EQ("ship", copy.getName());
    EXPECT_FALSE(copy.isModified());
}

TEST_F(AnimationTest, SerializeWritesWhenAskedOrModified) {
    zk::Animation animation;
    // A new animation is modified, so an empty selector writes everything and clears the flag; the
    // same call again then has nothing to write.
    EXPECT_EQ("sprite_name:,sprite_index:0,sprite_slowdown_count:0,", animation.serialize(""));
    EXPECT_EQ("", animation.serialize(""));
    EXPECT_EQ("", animation.serialize("POSITION,"));
    EXPECT_EQ("sprite_name:,sprite_index:0,sprite_slowdown_count:0,", animation.serialize("ANIMATION,"));
    EXPECT_EQ("sprite_name:,sprite_index:0,sprite_slowdown_count:0,",
              animation.serialize("POSITION,ANIMATION,"));
    EXPECT_EQ("sprite_name:,sprite_index:0,sprite_slowdown_count:0,", animation.serialize("ALL"));
    // "ALL" must be the whole selector.
    EXPECT_EQ("", animation.serialize("ALL,"));
    animation.setSprite(&sprite);
    animation.setIndex(1);
    animation.setSlowdownCount(-1);
    // Another selector writes nothing even when modified, and leaves the flag.
    EXPECT_EQ("", animation.serialize("POSITION,"));
    EXPECT_TRUE(animation.isModified());
    EXPECT_EQ("sprite_name:ship,sprite_index:1,sprite_slowdown_count:-1,", animation.serialize(""));
    EXPECT_FALSE(animation.isModified());
}

TEST_F(AnimationTest, DeserializeOfAMissingSpriteKeepsTheSpriteAndTakesNameAndIndex) {
    zk::Animation animation;
    animation.setSprite(&sprite);
    // Raised before deserialize() so that the messages checked below reach the log.
    zk::LogManager::getInstance().setLogLevel(20);
    // A failed sprite lookup still returns 0. The name then reads "rock" while the old sprite
    // stays attached, and the count, absent from the text, keeps its value.
    EXPECT_EQ(0, animation.deserialize("sprite_name:rock,sprite_index:2,"));
    EXPECT_EQ(&sprite, animation.getSprite());
    EXPECT_EQ("rock", animation.getName());
    EXPECT_EQ(2, animation.getIndex());
    EXPECT_EQ(0, animation.getSlowdownCount());
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "Animation::deserialize(): sprite_name is 'rock'"));
    EXPECT_TRUE(zktest::contains(lines, "Animation::Match(): Sprite 'rock' not found"));
    EXPECT_TRUE(zktest::contains(lines, "Animation::deserialize(): sprite_index is 2"));
}

TEST_F(AnimationTest, DeserializeReadsNumbersAsAtoiDoes) {
    struct Case {
        const char *text;
        int index;
        int count;
    };
    // Reading stops at the first character that is no digit, text without a number gives 0, and
    // values beyond int end at its limits. The last row has no index item, so the 5 set beforehand
    // stays.
    const Case cases[] = {
        {"sprite_index:12abc,sprite_slowdown_count:-3,", 12, -3},
        {"sprite_index:+7,sprite_slowdown_count:x,", 7, 0},
        {"sprite_index:99999999999,sprite_slowdown_count:-99999999999,", 2147483647, -2147483647 - 1},
        {"sprite_slowdown_count:4,", 5, 4},
    };
    for (const Case &c : cases) {
        zk::Animation animation;
        animation.setIndex(5);
        animation.setSlowdownCount(6);
        EXPECT_EQ(0, animation.deserialize(c.text));
        EXPECT_EQ(c.index, animation.getIndex()) << c.text;
        EXPECT_EQ(c.count, animation.getSlowdownCount()) << c.text;
    }
}

TEST_F(AnimationTest, DeserializeOfAnEmptyTextChangesNothing) {
    zk::Animation animation;
    ASSERT_EQ(0, animation.deserialize("sprite_index:2,"));
    // Moves the index away from the parsed 2, so that items applied a second time would be
    // noticed.
    animation.setIndex(0);
    // An empty text must not re-apply the items parsed before.
    EXPECT_EQ(0, animation.deserialize(""));
    EXPECT_EQ(0, animation.getIndex());
}

TEST_F(AnimationTest, SerializedTextReadsBack) {
    zk::Animation animation;
    animation.setSprite(&sprite);
    animation.setIndex(2);
    animation.setSlowdownCount(1);
    zk::Animation restored;
    // "ALL" writes the fields whatever the modified flag says.
    restored.deserialize(animation.serialize("ALL"));
    EXPECT_EQ("ship", restored.getName());
    EXPECT_EQ(2, restored.getIndex());
    EXPECT_EQ(1, restored.getSlowdownCount());
}
