// A view object's text and frame, as they land on the screen.

#include "ViewObject.h"

#include "WindowFixture.h"
#include "WorldManager.h"

#include <SFML/Graphics.hpp>

class ViewObjectWindowTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_EQ(0, world().startUp());
        world().setView(zk::Box(zk::Vector(0, 0), 80, 24));
        world().setBoundary(zk::Box(zk::Vector(0, 0), 80, 24));
    }
    void TearDown() override {
        world().shutDown();
        WindowFixture::TearDown();
    }
    static zk::WorldManager &world() { return zk::WorldManager::getInstance(); }
};

TEST_F(ViewObjectWindowTest, FramedTextSpansItsColumns) {
    zk::ViewObject *points = new zk::ViewObject;
    points->setViewString("Points");
    points->setValue(120);
    points->setColor(zk::RED);
    newFrame();
    EXPECT_EQ(0, points->draw());
    sf::Image image = screenshot();
    // " Points 120 " runs from column 34 to 45 on row 1, the bars at 33 and 46, dashes above and below.
    EXPECT_GT(inCell(image, 33, 1, reddish), 0);
    EXPECT_GT(inCell(image, 46, 1, reddish), 0);
    EXPECT_EQ(0, inCell(image, 32, 1, reddish));
    EXPECT_EQ(0, inCell(image, 47, 1, reddish));
    EXPECT_GT(inCell(image, 35, 1, reddish), 0);  // P
    for (int col = 34; col <= 45; col++) {
        EXPECT_GT(inCell(image, col, 0, reddish), 0) << col;
        EXPECT_GT(inCell(image, col, 2, reddish), 0) << col;
    }
    // The corners stay empty.
    for (int col : {33, 46}) {
        EXPECT_EQ(0, inCell(image, col, 0, reddish)) << col;
        EXPECT_EQ(0, inCell(image, col, 2, reddish)) << col;
    }

    // Without border or value only the label is drawn, one row up.
    points->setBorder(false);
    points->setDrawValue(false);
    newFrame();
    EXPECT_EQ(0, points->draw());
    image = screenshot();
    EXPECT_GT(inCell(image, 37, 0, reddish), 0);  // "Points" centred on 40: columns 37 to 42
    EXPECT_EQ(0, inCell(image, 36, 0, reddish));
    EXPECT_EQ(0, countPixels(image, 0, 32, 1024, 768, reddish));
}
