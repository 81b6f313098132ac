/*
 * Renders frames, sprites, strings, shapes and paths into a real window and judges the result from
 * screenshots. The strictest tests first draw the expected picture one character at a time through
 * cellsAlone, then draw the same thing in one call in a new frame and demand zero differing
 * pixels. The others count or bound pixels of a colour in a cell or region. Expected pixels follow
 * from cells of 12.8 x 32 in a window of 1024 x 768, so world (10, 10) lies at pixel (128, 320).
 */
#include "WindowFixture.h"

#include "Animation.h"
#include "Frame.h"
#include "Path.h"
#include "Shape.h"
#include "Sprite.h"

#include <filesystem>  // std::filesystem::create_directories
#include <vector>

#include <SFML/Graphics.hpp>

namespace {

struct Placed {
    float x, y;
    char ch;
};

using Drawing = WindowFixture;

// The picture of drawing each character on its own at the given positions, in colour.
sf::Image cellsAlone(const std::vector<Placed> &cells, zk::Color colour) {
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    // Swapping first keeps earlier drawing out of the reference picture. The characters stay in
    // the current frame afterwards, so callers start a new one before drawing what they compare.
    EXPECT_EQ(0, display.swapBuffers());
    for (const Placed &cell : cells) display.drawCh(zk::Vector(cell.x, cell.y), cell.ch, colour);
    return WindowFixture::screenshot();
}

}  // namespace

// A frame on the grid keeps its cells on whole cells, the half cell of an even side going right
// or down as the screen grid rounds it; off the grid, on a side, it is centred exactly on that side.
TEST_F(Drawing, FramesAreCentredOnTheirPosition) {
    struct Case {
        zk::Frame frame;
        zk::Vector position;
        std::vector<Placed> cells;
    };
    // Each axis is rounded on its own. Width 4 at x 10 would start at 10 - 1.5 = 8.5 and goes to
    // 9; height 2 at y 5 would start at 4.5 and goes to 5. At x 10.25 the start 8.75 is kept,
    // while the rows, still on the grid, stay 5 and 6.
    const Case cases[] = {
        {zk::Frame(1, 1, "A"), zk::Vector(10, 5), {{10, 5, 'A'}}},
        {zk::Frame(3, 2, "abcdef"),
         zk::Vector(10, 5),
         {{9, 5, 'a'}, {10, 5, 'b'}, {11, 5, 'c'}, {9, 6, 'd'}, {10, 6, 'e'}, {11, 6, 'f'}}},
        {zk::Frame(4, 1, "wxyz"), zk::Vector(10, 5), {{9, 5, 'w'}, {10, 5, 'x'}, {11, 5, 'y'}, {12, 5, 'z'}}},
        {zk::Frame(4, 2, "wxyz1234"),
         zk::Vector(10.25f, 5),
         {{8.75f, 5, 'w'},
          {9.75f, 5, 'x'},
          {10.75f, 5, 'y'},
          {11.75f, 5, 'z'},
          {8.75f, 6, '1'},
          {9.75f, 6, '2'},
          {10.75f, 6, '3'},
          {11.75f, 6, '4'}}},
    };
    for (const Case &c : cases) {
        sf::Image expected = cellsAlone(c.cells, zk::GREEN);
        newFrame();
        ASSERT_EQ(0, display().drawFrame(c.position, c.frame, zk::GREEN, 0));
        EXPECT_EQ(0, differingPixels(expected, screenshot())) << c.frame.getString();
    }
}

TEST_F(Drawing, EmptyAndMalformedFramesDrawNothing) {
    newFrame();
    EXPECT_EQ(0, zk::Frame().draw(zk::Vector(3, 3), zk::RED, 0));
    // A frame with a size but no characters counts as empty and succeeds, unlike the next one,
    // whose 3 characters cannot fill 9 cells.
    EXPECT_EQ(0, zk::Frame(2, 2, "").draw(zk::Vector(3, 3), zk::RED, 0));
    // Too short for its size: refused rather than read past the end.
    EXPECT_EQ(-1, zk::Frame(3, 3, "abc").draw(zk::Vector(3, 3), zk::RED, 0));
    // All three draws went into the same frame, so one count covers them all.
    EXPECT_EQ(0, countPixels(screenshot(), 0, 0, 1024, 768, reddish));
}

TEST_F(Drawing, TransparentCellsShowWhatWasUnder) {
    zk::Sprite sprite(1);
    sprite.setWidth(3);
    sprite.setHeight(1);
    sprite.setColor(zk::RED);
    sprite.addFrame(zk::Frame(3, 1, "#A#"));
    zk::Animation animation;
    // The sprite's transparency is changed after this call and the later draws must follow it, so
    // the animation has to keep using this sprite and not a snapshot of it.
    animation.setSprite(&sprite);
    // The sprite is 3 wide and centred on 10, so its two '#' land on cells 9 and 11, exactly over
    // the green letters. Each call redraws everything in a new frame, so both transparency
    // settings start from the same picture.
    auto greenUnderneath = [&]() {
        newFrame();
        display().drawCh(zk::Vector(9, 5), 'Z', zk::GREEN);
        display().drawCh(zk::Vector(11, 5), 'Z', zk::GREEN);
        EXPECT_EQ(0, animation.draw(zk::Vector(10, 5)));
        return screenshot();
    };
    auto green = [](sf::Color c) { return c.g > 100 && c.r < 60; };

    sprite.setTransparency('#');
    sf::Image image = greenUnderneath();
    EXPECT_GT(inCell(image, 9, 5, green), 0);
    EXPECT_GT(inCell(image, 11, 5, green), 0);
    EXPECT_GT(inCell(image, 10, 5, reddish), 0);
    EXPECT_EQ(0, inCell(image, 9, 5, reddish));

    // Zero means no transparent character: each '#' is now drawn, and its cell background wipes
    // out the green letter below.
    sprite.setTransparency(0);
    image = greenUnderneath();
    EXPECT_EQ(0, inCell(image, 9, 5, green));
    EXPECT_EQ(0, inCell(image, 11, 5, green));
    EXPECT_GT(inCell(image, 9, 5, reddish), 0);
}

TEST_F(Drawing, StringsAreJustifiedAroundTheirPosition) {
    struct Case {
        std::string text;
        zk::Justification just;
        float first_x;
    };
    // Centring subtracts half the length in whole cells: 10 - 5 / 2 = 8 for five characters and 10
    // - 4 / 2 = 8 for four. Right justification ends just before the position, 10 - 5 = 5 up to
    // cell 9. A value outside the enumeration falls back to left.
    const Case cases[] = {
        {"ABCDE", zk::CENTER_JUSTIFIED, 8},
        {"ABCDE", zk::RIGHT_JUSTIFIED, 5},
        {"ABCDE", zk::LEFT_JUSTIFIED, 10},
        {"ABCD", zk::CENTER_JUSTIFIED, 8},
        {"ABCDE", static_cast<zk::Justification>(7), 10},
    };
    for (const Case &c : cases) {
        std::vector<Placed> cells;
        for (size_t i = 0; i < c.text.size(); i++) cells.push_back({c.first_x + i, 2, c.text[i]});
        sf::Image expected = cellsAlone(cells, zk::CYAN);
        newFrame();
        ASSERT_EQ(0, display().drawString(zk::Vector(10, 2), c.text, c.just, zk::CYAN));
        EXPECT_EQ(0, differingPixels(expected, screenshot())) << c.text << " " << c.just;
    }
    newFrame();
    EXPECT_EQ(0, display().drawString(zk::Vector(10, 2), "", zk::CENTER_JUSTIFIED, zk::CYAN));
    EXPECT_EQ(0,
              countPixels(screenshot(), 0, 0, 1024, 768, [](sf::Color c) { return c != sf::Color::Black; }));
}

TEST_F(Drawing, CustomAndInvalidColoursDrawInWhite) {
    for (zk::Color colour : {zk::CUSTOM, static_cast<zk::Color>(42)}) {
        newFrame();
        ASSERT_EQ(0, display().drawCh(zk::Vector(3, 3), 'H', colour));
        sf::Image image = screenshot();
        EXPECT_GT(inCell(image, 3, 3, is(sf::Color::White)), 0) << colour;
        // White antialiased over black gives only greys, so a pixel with unequal channels would
        // betray a tint.
        EXPECT_EQ(0, inCell(image, 3, 3, [](sf::Color c) { return c.r != c.g || c.g != c.b; })) << colour;
    }
}

TEST_F(Drawing, ShapesFillWithTheirColourAndOpacity) {
    // A circle of size 24 at world (10, 10) has its centre at (128 + 12, 320 + 12).
    zk::Shape shape;
    // The pixel sampled below is the centre only for this default size.
    ASSERT_FLOAT_EQ(24, shape.getSize());
    shape.setColor(10, 20, 30);
    newFrame();
    ASSERT_EQ(0, shape.draw(zk::Vector(10, 10)));
    EXPECT_EQ(sf::Color(10, 20, 30), screenshot().getPixel(140, 332));

    shape.setColor(zk::RED);
    newFrame();
    shape.draw(zk::Vector(10, 10));
    EXPECT_EQ(sf::Color::Red, screenshot().getPixel(140, 332));
    // Setting a named colour must also update the separate components.
    EXPECT_EQ(255, shape.getR());
    EXPECT_EQ(0, shape.getG());
    EXPECT_EQ(0, shape.getB());

    shape.setOpacity(128);
    newFrame();
    shape.draw(zk::Vector(10, 10));
    sf::Color half = screenshot().getPixel(140, 332);
    // Red at opacity 128 over black gives 255 * 128 / 255 = 128; the tolerance allows for rounding
    // in the blend.
    EXPECT_NEAR(128, half.r, 1);
    EXPECT_EQ(0, half.g);
}

TEST_F(Drawing, TriangleAfterSquareIsNotRotated) {
    // A triangle of size 24 at world (30, 10): a 3-point polygon of radius 12 whose box starts at
    // (384 - 12, 320 - 12), apex up in the middle of the box's top.
    zk::Shape square;
    square.setType(zk::SQUARE);
    square.setColor(zk::BLUE);
    zk::Shape triangle;
    triangle.setType(zk::TRIANGLE);
    triangle.setColor(zk::YELLOW);
    newFrame();
    // The square comes first so that a rotation left over from drawing it would show in the
    // triangle's bounds.
    square.draw(zk::Vector(5, 5));
    triangle.draw(zk::Vector(30, 10));
    sf::IntRect drawn = boundsOf(screenshot(), is(sf::Color::Yellow));
    // With radius 12 the base reaches 12 * sin 60° = 10.4 to each side of the centre, so the width
    // is 20.8, and the height is 12 * 1.5 = 18. The tolerance covers edges that fall between
    // pixels.
    EXPECT_NEAR(372 + 12 - 10.4, drawn.left, 1.5);
    EXPECT_NEAR(308, drawn.top, 1.5);
    EXPECT_NEAR(20.8, drawn.width, 1.5);
    EXPECT_NEAR(18, drawn.height, 1.5);
}

TEST_F(Drawing, ShapesAndCharactersKeepTheirDrawingOrder) {
    zk::Shape disc;
    disc.setColor(zk::GREEN);
    newFrame();
    display().drawCh(zk::Vector(10, 10), 'W', zk::RED);
    disc.draw(zk::Vector(9.5f, 9.7f));
    sf::Image covered = screenshot();
    // The decagon of radius 24 centred at (133.6, 322.4) reaches at least 22.8 pixels from its centre.
    ASSERT_GT(countPixels(covered, 129, 322, 139, 342, is(sf::Color::Green)), 150);
    // The region is 10 x 20 pixels and its farthest corner is about 20.3 from the centre, inside
    // the disc, so no red of the letter may remain there.
    EXPECT_EQ(0, countPixels(covered, 129, 322, 139, 342, reddish));
    // No new frame is started: the letter is added over the disc already in the picture and must
    // show again.
    display().drawCh(zk::Vector(10, 10), 'W', zk::RED);
    EXPECT_GT(inCell(screenshot(), 10, 10, reddish), 0);
}

TEST_F(Drawing, PathShowsTheNodesStillAhead) {
    zk::Path path;
    path.setNodes({zk::Vector(2, 2), zk::Vector(3, 2), zk::Vector(4, 2)});
    // This moves past the first node, so only the nodes at columns 3 and 4 should be drawn.
    path.advance();
    newFrame();
    EXPECT_EQ(0, path.draw(zk::YELLOW));
    sf::Image image = screenshot();
    // Both edges are truncated the same way, so neighbouring columns share no pixels: column 2
    // covers 25 to 37 and column 3 starts at 38.
    auto dot = [&](int col) {
        return countPixels(image, static_cast<int>(col * 12.8f), 64, static_cast<int>((col + 1) * 12.8f), 96,
                           is(sf::Color::Yellow));
    };
    EXPECT_EQ(0, dot(2));
    EXPECT_GT(dot(3), 0);
    EXPECT_GT(dot(4), 0);
}

// A scene of sprites, justified strings and the three shapes, saved for a look.
TEST_F(Drawing, TestSceneScreenshot) {
    zk::Sprite ship(2);
    ship.setWidth(5);
    ship.setHeight(3);
    ship.setColor(zk::CYAN);
    ship.setTransparency('.');
    ASSERT_EQ(0, ship.addFrame(zk::Frame(5, 3, "./^\\.<=O=>.\\_/.")));
    zk::Sprite wall(1);
    wall.setWidth(4);
    wall.setHeight(2);
    wall.setColor(zk::MAGENTA);
    wall.addFrame(zk::Frame(4, 2, "########"));
    zk::Animation ship_animation, wall_animation;
    ship_animation.setSprite(&ship);
    wall_animation.setSprite(&wall);

    ASSERT_TRUE(display().setBackgroundColor(zk::BLACK));
    newFrame();
    for (int x = 0; x < 80; x++) {
        display().drawCh(zk::Vector(x, 0), '-', zk::BLUE);
        display().drawCh(zk::Vector(x, 23), '-', zk::BLUE);
    }
    wall_animation.draw(zk::Vector(20, 8));
    // Drawn after the wall at the same position, so the order matters. The ship covers columns 18
    // to 22 and rows 7 to 9, the wall columns 19 to 22 and rows 8 and 9; the wall shows through
    // the ship's '.' at (22, 9).
    EXPECT_EQ(0, ship_animation.draw(zk::Vector(20, 8)));
    EXPECT_EQ(0, ship_animation.draw(zk::Vector(40, 8)));
    display().drawString(zk::Vector(40, 2), "Left from 40", zk::LEFT_JUSTIFIED, zk::GREEN);
    display().drawString(zk::Vector(40, 3), "Centred on 40", zk::CENTER_JUSTIFIED, zk::YELLOW);
    display().drawString(zk::Vector(40, 4), "Right of 40", zk::RIGHT_JUSTIFIED, zk::RED);
    // The bar marks column 40, the common reference of the three strings above: they span columns
    // 40 to 51, 34 to 46 and 29 to 39.
    display().drawCh(zk::Vector(40, 5), '|', zk::WHITE);

    zk::Shape circle, square, triangle;
    circle.setColor(zk::RED);
    square.setType(zk::SQUARE);
    square.setColor(zk::GREEN);
    triangle.setType(zk::TRIANGLE);
    triangle.setColor(200, 120, 40);
    circle.draw(zk::Vector(20, 15));
    square.draw(zk::Vector(40, 15));
    triangle.draw(zk::Vector(60, 15));
    display().drawString(zk::Vector(21, 19), "circle", zk::CENTER_JUSTIFIED, zk::WHITE);
    display().drawString(zk::Vector(43, 19), "square", zk::CENTER_JUSTIFIED, zk::WHITE);
    display().drawString(zk::Vector(60, 19), "triangle", zk::CENTER_JUSTIFIED, zk::WHITE);

    sf::Image image = screenshot();
    // Saving an image does not create missing directories; an existing one is no error here.
    std::filesystem::create_directories(ZK_TEST_OUTPUT_DIR);
    std::string file = std::string(ZK_TEST_OUTPUT_DIR) + "/display-scene.png";
    ASSERT_TRUE(image.saveToFile(file));
    // Only exact colours count, so antialiased edges are left out. Red and green also come from
    // the strings, but (200, 120, 40) comes from the triangle alone.
    EXPECT_GT(countColour(image, sf::Color::Red), 100);
    EXPECT_GT(countColour(image, sf::Color::Green), 100);
    EXPECT_GT(countColour(image, sf::Color(200, 120, 40)), 50);
}
