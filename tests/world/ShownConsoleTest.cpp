// Consoles a game shows every frame without an object: drawn at their screen cell among the objects
// by altitude, alive while shown, gone at shut-down.

#include "DisplayManager.h"
#include "GameManager.h"
#include "Object.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const zk::Rgb WHITE = {255, 255, 255};
const zk::Rgb BLUE = {0, 0, 255};

// An object drawing one character at a screen cell, at an altitude.
class Mark : public zk::Object {
  public:
    Mark(char32_t ch, int altitude) : ch(ch) {
        setSolidness(zk::SPECTRAL);
        setAltitude(altitude);
        setPosition(zk::Vector(10, 2));
    }
    int draw() override { return zk::DisplayManager::getInstance().drawCh(getPosition(), ch, WHITE, BLUE); }

  private:
    char32_t ch;
};

class ShownConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::useHeadlessConfig();
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
    }
    void TearDown() override { zk::GameManager::getInstance().shutDown(); }

    // One frame drawn and shown; the screen's row y.
    static std::string frameRow(int y) {
        zk::WorldManager::getInstance().draw();
        zk::DisplayManager::getInstance().swapBuffers();
        return zk::DisplayManager::getInstance().getScreen().rowText(y);
    }
};

}  // namespace

TEST_F(ShownConsoleTest, DrawnEveryFrameAtItsAltitudeAndKeptAliveWhileShown) {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    auto p_panel = std::make_shared<zk::Console>(3, 1);
    p_panel->print(0, 0, "abc", WHITE);
    ASSERT_EQ(0, world.showConsole(p_panel, zk::Vector(9, 2), 2));
    new Mark(U'L', 1);
    new Mark(U'H', 3);
    // Over the object below it, under the one above it.
    EXPECT_EQ("a", frameRow(2).substr(9, 1));
    EXPECT_EQ("H", frameRow(2).substr(10, 1));
    EXPECT_EQ("c", frameRow(2).substr(11, 1));
    // What the game draws into it shows in the next frame; the game letting go of its pointer does
    // not take it off the screen.
    p_panel->print(2, 0, "z", WHITE);
    const zk::Console *p_raw = p_panel.get();
    p_panel.reset();
    EXPECT_EQ("z", frameRow(2).substr(11, 1));
    // Shown again: moved. Hidden: gone, and a second hide fails.
    std::shared_ptr<zk::Console> p_top = std::make_shared<zk::Console>(1, 1);
    p_top->put(0, 0, U'T', WHITE, BLUE);
    ASSERT_EQ(0, world.showConsole(p_top, zk::Vector(10, 2)));
    ASSERT_EQ(0, world.showConsole(p_top, zk::Vector(0, 5)));
    EXPECT_EQ(2, world.getShownConsoleCount());
    EXPECT_EQ("H", frameRow(2).substr(10, 1));
    EXPECT_EQ("T", frameRow(5).substr(0, 1));
    EXPECT_EQ(0, world.hideConsole(p_raw));
    EXPECT_EQ(-1, world.hideConsole(p_raw));
    EXPECT_EQ(" ", frameRow(2).substr(9, 1));
    // Refused: no console, an altitude out of range.
    EXPECT_EQ(-1, world.showConsole(nullptr, zk::Vector(0, 0)));
    EXPECT_EQ(-1, world.showConsole(p_top, zk::Vector(0, 0), zk::MAX_ALTITUDE + 1));
    EXPECT_EQ(-1, world.showConsole(p_top, zk::Vector(0, 0), -1));
    EXPECT_EQ(1, world.getShownConsoleCount());
}

TEST_F(ShownConsoleTest, ShutDownHidesEveryConsole) {
    auto p_panel = std::make_shared<zk::Console>(1, 1);
    ASSERT_EQ(0, zk::WorldManager::getInstance().showConsole(p_panel, zk::Vector(0, 0)));
    zk::GameManager::getInstance().shutDown();
    EXPECT_EQ(1, p_panel.use_count());
    ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
    EXPECT_EQ(0, zk::WorldManager::getInstance().getShownConsoleCount());
}
