#include "Shape.h"

#include "Config.h"
#include "DisplayManager.h"
#include "LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>  // NAN

namespace {

class ShapeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::useHeadlessConfig();
        zk::Config::getInstance().loadConfig();
        ASSERT_EQ(0, zk::LogManager::getInstance().startUp());
        zk::LogManager::getInstance().setFlush(true);
        ASSERT_EQ(0, zk::DisplayManager::getInstance().startUp());
    }
    void TearDown() override {
        zk::DisplayManager::getInstance().shutDown();
        zk::LogManager::getInstance().setLogLevel(0);
        zk::LogManager::getInstance().shutDown();
    }
};

}  // namespace

TEST_F(ShapeTest, NewShapeIsAnOpaqueWhiteCircleOfTheCellSize) {
    zk::Shape shape;
    EXPECT_EQ(zk::CIRCLE, shape.getType());
    EXPECT_EQ(zk::WHITE, shape.getColor());
    EXPECT_EQ(255, shape.getOpacity());
    // The smaller side of a 12.8 x 32 cell in whole pixels, times the font scale 2.
    EXPECT_FLOAT_EQ(24.0f, shape.getSize());
}

TEST_F(ShapeTest, CirclePointsFollowTheSizeBetweenThreeAndTen) {
    struct Case {
        float size;
        int points;
    };
    const Case cases[] = {{2, 3}, {-5, 3}, {NAN, 3}, {3, 3}, {7.9f, 7}, {10, 10}, {10.5f, 10}, {24, 10}};
    zk::Shape shape;
    for (const Case &c : cases) {
        shape.setSize(c.size);
        EXPECT_EQ(c.points, shape.getPointCount()) << c.size;
    }
    shape.setType(zk::SQUARE);
    EXPECT_EQ(4, shape.getPointCount());
    shape.setType(zk::TRIANGLE);
    EXPECT_EQ(3, shape.getPointCount());
}

TEST_F(ShapeTest, UnknownTypeIsRefusedAndLogged) {
    zk::Shape shape;
    ASSERT_EQ(0, shape.setType(zk::SQUARE));
    EXPECT_EQ(-1, shape.setType(static_cast<zk::ShapeType>(3)));
    EXPECT_EQ(-1, shape.setType(static_cast<zk::ShapeType>(-2)));
    EXPECT_EQ(zk::SQUARE, shape.getType());
    EXPECT_EQ(0, shape.setType(zk::UNDEFINED_SHAPE));
    EXPECT_EQ(zk::UNDEFINED_SHAPE, shape.getType());
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "Shape::setType(): Unknown shape type 3. Ignoring."));
    EXPECT_TRUE(zktest::contains(lines, "Shape::setType(): Unknown shape type -2. Ignoring."));
}

TEST_F(ShapeTest, CustomColourStoresItsComponents) {
    zk::Shape shape;
    shape.setColor(10, 20, 30);
    EXPECT_EQ(zk::CUSTOM, shape.getColor());
    EXPECT_EQ(10, shape.getR());
    EXPECT_EQ(20, shape.getG());
    EXPECT_EQ(30, shape.getB());
    shape.setColor(zk::RED);
    EXPECT_EQ(zk::RED, shape.getColor());
}

TEST_F(ShapeTest, NamesOfTheFigures) {
    zk::Shape shape;
    EXPECT_EQ("circle", zk::toString(shape));
    shape.setType(zk::SQUARE);
    EXPECT_EQ("square", zk::toString(shape));
    shape.setType(zk::TRIANGLE);
    EXPECT_EQ("triangle", zk::toString(shape));
    shape.setType(zk::UNDEFINED_SHAPE);
    EXPECT_EQ("undefined", zk::toString(shape));
}

// Headless there is no window to draw into, but the screen holds one character of the shape's figure
// at its cell, as every display's does.
TEST_F(ShapeTest, DrawingWithoutWindowLogsAndLeavesItsCharacter) {
    zk::LogManager::getInstance().setLogLevel(5);
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    zk::Shape shape;
    shape.setColor(zk::RED);
    shape.setType(zk::SQUARE);
    EXPECT_EQ(-1, shape.draw(zk::Vector(3, 3)));
    shape.setType(zk::TRIANGLE);
    EXPECT_EQ(-1, shape.draw(zk::Vector(4, 3)));
    display.swapBuffers();
    EXPECT_EQ(U'#', display.getScreen().at(3, 3).ch);
    EXPECT_EQ(U'^', display.getScreen().at(4, 3).ch);
    EXPECT_EQ((zk::Rgb{255, 0, 0}), display.getScreen().at(3, 3).fg);
    EXPECT_TRUE(zktest::contains(zktest::logMessages("zelkor.log"), "Shape::draw(): DisplayManager window not defined."));
}
