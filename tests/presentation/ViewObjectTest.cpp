/*
 * Checks the on-screen label and value views: their default settings, placement, reaction to view
 * events, change marks and drawn text. The tests run against a real game started without a window.
 * They create views with new and hand them to nothing else, yet the world manager's events and
 * drawing reach them. Tests of drawn text let the world draw, swap the buffers and then read
 * characters and colours back from the display's screen.
 */
#include "ViewObject.h"

#include "DisplayManager.h"
#include "EventView.h"
#include "GameManager.h"
#include "LogManager.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <climits>  // INT_MAX, INT_MIN
#include <string>

namespace {

// Starts the whole game before each test and shuts it down afterwards, so views, log and screen do
// not carry over. The headless configuration has to be in place before startUp(). If start-up
// fails, the fatal assertion keeps the test body from running.
class ViewObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::useHeadlessConfig();
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());  // an 80 x 24 view
    }
    void TearDown() override { zk::GameManager::getInstance().shutDown(); }
};

}  // namespace

TEST_F(ViewObjectTest, FreshObjectSettings) {
    zk::ViewObject *v = new zk::ViewObject;
    EXPECT_EQ("ViewObject", v->getType());
    EXPECT_EQ(zk::SPECTRAL, v->getSolidness());
    EXPECT_EQ(zk::MAX_ALTITUDE, v->getAltitude());
    EXPECT_EQ(zk::TOP_CENTER, v->getLocation());
    EXPECT_EQ(zk::Vector(40, 1), v->getPosition());
    EXPECT_TRUE(v->getBorder());
    EXPECT_TRUE(v->getDrawValue());
    EXPECT_EQ(zk::WHITE, v->getColor());
    EXPECT_EQ(0, v->getValue());
    EXPECT_EQ("", v->getViewString());
    // A new view counts as changed in every attribute, so a test of later changes has to clear the
    // marks first.
    for (int a = 0; a < zk::VIEW_ATTR_COUNT; a++)
        EXPECT_TRUE(v->isModified(static_cast<zk::ViewObjectAttribute>(a)));
    EXPECT_LT(v->draw(), 0);  // headless: the screen holds it, but nothing is shown
}

TEST_F(ViewObjectTest, LocationsWithAndWithoutBorder) {
    struct Case {
        zk::ViewObjectLocation location;
        zk::Vector with_border;
        zk::Vector without_border;
    };
    // Columns are a sixth, half and five sixths of the 80-column view: about 13.3, 40 and 66.7.
    // The border shifts the row by one to make room: down from 0 to 1 at the top and from 11 to 12
    // in the centre, but up from 23 to 22 at the bottom, where 23 is the last of the 24 rows.
    const Case cases[] = {
        {zk::TOP_LEFT, {80.0f / 6, 1}, {80.0f / 6, 0}},
        {zk::TOP_CENTER, {40, 1}, {40, 0}},
        {zk::TOP_RIGHT, {80.0f * 5 / 6, 1}, {80.0f * 5 / 6, 0}},
        {zk::CENTER_LEFT, {80.0f / 6, 12}, {80.0f / 6, 11}},
        {zk::CENTER_CENTER, {40, 12}, {40, 11}},
        {zk::CENTER_RIGHT, {80.0f * 5 / 6, 12}, {80.0f * 5 / 6, 11}},
        {zk::BOTTOM_LEFT, {80.0f / 6, 22}, {80.0f / 6, 23}},
        {zk::BOTTOM_CENTER, {40, 22}, {40, 23}},
        {zk::BOTTOM_RIGHT, {80.0f * 5 / 6, 22}, {80.0f * 5 / 6, 23}},
    };
    zk::ViewObject *v = new zk::ViewObject;
    for (const Case &c : cases) {
        // The previous pass left the border off, so it goes back on before the bordered position
        // is checked.
        v->setBorder(true);
        v->setLocation(c.location);
        EXPECT_EQ(c.location, v->getLocation());
        EXPECT_EQ(c.with_border, v->getPosition()) << c.location;
        v->setBorder(false);  // placed again at once
        EXPECT_EQ(c.without_border, v->getPosition()) << c.location;
    }
}

TEST_F(ViewObjectTest, OutOfRangeLocationAndHandPlacing) {
    zk::ViewObject *v = new zk::ViewObject;
    // Capturing begins before the log manager stops, so both warnings end up in the captured text.
    testing::internal::CaptureStderr();
    zk::LogManager::getInstance().shutDown();  // read the warnings from standard error
    v->setLocation(static_cast<zk::ViewObjectLocation>(9));
    v->setLocation(static_cast<zk::ViewObjectLocation>(-2));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              err.find("ViewObject::setLocation(): Warning! Location out of range (9). Ignored."));
    EXPECT_NE(std::string::npos,
              err.find("ViewObject::setLocation(): Warning! Location out of range (-2). Ignored."));
    EXPECT_EQ(zk::TOP_CENTER, v->getLocation());
    EXPECT_EQ(zk::Vector(40, 1), v->getPosition());

    // Placing by hand clears the location. With TOP_CENTER still set, removing the border below
    // would move the view to (40, 0).
    EXPECT_EQ(0, v->setPosition(zk::Vector(10, 10)));
    EXPECT_EQ(zk::UNDEFINED_LOCATION, v->getLocation());
    v->setBorder(false);
    EXPECT_EQ(zk::Vector(10, 10), v->getPosition());  // not placed again
}

TEST_F(ViewObjectTest, ViewEventsChangeTheValueOfTheirLabelOnly) {
    zk::ViewObject *points = new zk::ViewObject;
    points->setViewString("Points");
    zk::ViewObject *other = new zk::ViewObject;
    other->setViewString("Health");
    other->setValue(7);

    zk::WorldManager &world = zk::WorldManager::getInstance();
    // The last argument chooses between adding and replacing: two events of 10 give 20, then the 3
    // sent with false overwrites that sum.
    zk::EventView add("Points", 10, true);
    world.onEvent(&add);
    world.onEvent(&add);
    EXPECT_EQ(20, points->getValue());
    zk::EventView set("Points", 3, false);
    world.onEvent(&set);
    EXPECT_EQ(3, points->getValue());
    EXPECT_EQ(7, other->getValue());

    // A label that does not match returns 0 and leaves the value alone. A matching one returns 1,
    // even when the value is already 3.
    zk::EventView score("Score", 100, false);
    EXPECT_EQ(0, points->eventHandler(&score));
    EXPECT_EQ(3, points->getValue());
    EXPECT_EQ(1, points->eventHandler(&set));
}

TEST_F(ViewObjectTest, ValueDeltasSaturateAtTheIntRange) {
    zk::ViewObject *p_v = new zk::ViewObject;
    p_v->setViewString("Points");
    p_v->setValue(INT_MAX);
    zk::EventView up("Points", 1, true);
    p_v->eventHandler(&up);
    EXPECT_EQ(INT_MAX, p_v->getValue());
    // INT_MIN + 1 - 5 lies four below the smallest int, so the result stops at INT_MIN. Plain
    // signed addition would overflow, which is undefined behaviour.
    p_v->setValue(INT_MIN + 1);
    zk::EventView down("Points", -5, true);
    p_v->eventHandler(&down);
    EXPECT_EQ(INT_MIN, p_v->getValue());
}

TEST_F(ViewObjectTest, HugeLabelShowsItsVisiblePart) {
    // Only the columns in the window are drawn; those must be the right characters.
    std::string label;
    for (int i = 0; i < 1000000; i++) label += static_cast<char>('a' + i % 26);
    zk::ViewObject *p_v = new zk::ViewObject;
    p_v->setViewString(label);
    p_v->setDrawValue(false);
    p_v->setBorder(false);  // centred on (40, 0): the text starts 500,000 columns to the left
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    zk::WorldManager::getInstance().draw();
    display.swapBuffers();
    const zk::Console &screen = display.getScreen();
    for (int x = 0; x < 80; x++) {
        // Column 0 shows index 499960, an offset of 6 in the alphabet and so 'g'; column 79 shows
        // index 500039. The repeating alphabet exposes a shift of a few columns.
        char expected = label[static_cast<size_t>(x - 40 + 500000)];
        ASSERT_EQ(static_cast<char32_t>(expected), screen.at(x, 0).ch) << x;
    }
}

TEST_F(ViewObjectTest, SettersMarkOnlyRealChanges) {
    struct Clearable : zk::ViewObject {
        void clearAll() {
            for (int a = 0; a < zk::VIEW_ATTR_COUNT; a++)
                setModified(static_cast<zk::ViewObjectAttribute>(a), false);
            // The enum type of the cast selects the overload, so both the view's own marks and the
            // general object marks are cleared.
            for (int a = 0; a < zk::ATTR_COUNT; a++) setModified(static_cast<zk::ObjectAttribute>(a), false);
        }
    };
    Clearable *v = new Clearable;
    v->clearAll();
    EXPECT_FALSE(v->isModified());
    // These four calls repeat the values a fresh view already has, so none may leave a mark.
    v->setValue(0);
    v->setViewString("");
    v->setColor(zk::WHITE);
    v->setBorder(true);
    v->setDrawValue(false);  // stored, never marked
    EXPECT_FALSE(v->getDrawValue());
    EXPECT_FALSE(v->isModified());
    v->setColor(zk::RED);
    EXPECT_TRUE(v->isModified(zk::COLOR));
    EXPECT_TRUE(v->isModified());
    v->clearAll();
    // Both marks are set because placing by hand also resets the location.
    v->setPosition(zk::Vector(3, 3));
    EXPECT_TRUE(v->isModified(zk::LOCATION));
    EXPECT_TRUE(v->isModified(zk::POSITION));
}

TEST_F(ViewObjectTest, Utf8LabelIsFramedByItsCharactersOverItsBackground) {
    zk::ViewObject *p_v = new zk::ViewObject;  // at (40, 1) with a border
    p_v->setViewString("Caf\xC3\xA9");
    p_v->setDrawValue(false);
    EXPECT_EQ(zk::UNDEFINED_COLOR, p_v->getBackgroundColor());
    p_v->setBackgroundColor(zk::BLUE);
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    zk::WorldManager::getInstance().draw();
    display.swapBuffers();
    // The é takes two bytes but one column, so the nine bytes compared below fill the eight
    // columns 36 to 43. Byte 36 is column 36 only because blanks precede it.
    const zk::Console &screen = display.getScreen();
    // " Café " is six characters: dashes over exactly those, bars one column outside them.
    EXPECT_EQ(
        "|"
        " Caf\xC3\xA9 "
        "|",
        screen.rowText(1).substr(36, 9));
    EXPECT_EQ("------", screen.rowText(0).substr(37, 6));
    EXPECT_EQ(U' ', screen.at(43 + 1, 0).ch);
    // The background includes both bars and ends there.
    for (int x = 36; x <= 43; x++) EXPECT_EQ((zk::Rgb{0, 0, 255}), screen.at(x, 1).bg) << x;
    EXPECT_EQ((zk::Rgb{0, 0, 0}), screen.at(35, 1).bg);
}

// With a value width the box keeps its width as the value loses digits; without one (the default)
// it follows the digits; a width out of range is refused with a log line.
TEST_F(ViewObjectTest, ValueWidthKeepsTheBoxAsTheValueShrinks) {
    zk::ViewObject *p_v = new zk::ViewObject;  // at (40, 1) with a border
    p_v->setViewString("Mana");
    EXPECT_EQ(0, p_v->getValueWidth());
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    // Each call draws a new frame, so the text reflects the latest width and value.
    auto row = [&](int y) {
        zk::WorldManager::getInstance().draw();
        display.swapBuffers();
        return display.getScreen().rowText(y);
    };
    // The width is a minimum: 9 is padded to two columns, while 123 still takes three. The spaces
    // around the dashes pin their exact number, since a shorter run would also be found inside a
    // longer one.
    const struct {
        int width, value;
        const char *text, *dashes;
    } cases[] = {
        {0, 10, "| Mana 10 |", " --------- "},
        {0, 9, "| Mana 9 |", " -------- "},
        {2, 9, "| Mana  9 |", " --------- "},
        {2, 123, "| Mana 123 |", " ---------- "},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(0, p_v->setValueWidth(c.width));
        p_v->setValue(c.value);
        EXPECT_NE(std::string::npos, row(1).find(c.text)) << c.width << " " << c.value;
        EXPECT_NE(std::string::npos, row(0).find(c.dashes)) << c.width << " " << c.value;
    }
    // The log is read while its manager is still running, so messages must reach the file at once.
    zk::LogManager::getInstance().setFlush(true);
    // One value just past each end; the width of 2 from the last case must survive both.
    for (int bad : {-1, zk::MAX_VALUE_WIDTH + 1}) {
        EXPECT_EQ(-1, p_v->setValueWidth(bad));
        EXPECT_EQ(2, p_v->getValueWidth());
        EXPECT_TRUE(zktest::contains(zktest::logMessages("zelkor.log"),
                                     "ViewObject::setValueWidth(): Warning! Value width out of range (" +
                                         std::to_string(bad) + "). Ignored."));
    }
}
