/*
 * Pins down how a path's node list and its cursor work together. The cursor runs from 0 to the
 * node count, and standing at the count means done. Moving it, copying the path, turning it into
 * text and drawing it are each checked, mostly against that one-past-the-end position. Only the
 * drawing test needs a running display manager, which it starts and stops itself.
 */
#include "Path.h"

#include "Config.h"
#include "DisplayManager.h"
#include "LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

zk::Path pathOf(std::vector<zk::Vector> nodes) {
    zk::Path path;
    path.setNodes(nodes);
    return path;
}

}  // namespace

TEST(Path, NewPathIsDone) {
    zk::Path path;
    EXPECT_TRUE(path.isDone());
    EXPECT_EQ(0, path.getIndex());
    EXPECT_EQ(zk::Vector(0, 0), path.getCurrent());
    EXPECT_EQ(zk::Vector(0, 0), path.getPrevious());
    EXPECT_EQ(zk::Vector(0, 0), path.getLast());
    // With no nodes there is no valid index, so even 0 is refused.
    EXPECT_EQ(-1, path.setIndex(0));
    EXPECT_EQ(0, path.getIndex());
    EXPECT_TRUE(path.getNodes().empty());
}

TEST(Path, CursorWalksToTheEndAndStops) {
    zk::Path path = pathOf({zk::Vector(1, 2), zk::Vector(3, 4)});
    EXPECT_FALSE(path.isDone());
    EXPECT_EQ(zk::Vector(1, 2), path.getCurrent());
    EXPECT_EQ(zk::Vector(0, 0), path.getPrevious());
    EXPECT_EQ(zk::Vector(3, 4), path.getLast());

    // The returned path already shows the moved cursor, and the path itself has moved too.
    zk::Path after = path.advance();
    EXPECT_EQ(1, after.getIndex());
    EXPECT_EQ(zk::Vector(3, 4), path.getCurrent());
    EXPECT_EQ(zk::Vector(1, 2), path.getPrevious());
    path.advance();
    EXPECT_TRUE(path.isDone());
    EXPECT_EQ(zk::Vector(0, 0), path.getCurrent());
    EXPECT_EQ(zk::Vector(3, 4), path.getPrevious());
    // Advancing a done path is harmless: with two nodes the index stays at 2.
    path.advance();
    EXPECT_EQ(2, path.getIndex());

    // Only 0 and 1 are accepted here. The end position 2 is reached by advancing, never by
    // setting.
    EXPECT_EQ(-1, path.setIndex(2));
    EXPECT_EQ(-1, path.setIndex(-1));
    EXPECT_EQ(2, path.getIndex());
    EXPECT_EQ(0, path.setIndex(1));
    EXPECT_EQ(zk::Vector(3, 4), path.getCurrent());
    EXPECT_EQ(zk::Vector(1, 2), path.getPrevious());
    // A done path goes back to its start.
    path.advance();
    EXPECT_EQ(0, path.setIndex(0));
    EXPECT_EQ(zk::Vector(1, 2), path.getCurrent());
}

TEST(Path, CopiesShareNothing) {
    zk::Path path = pathOf({zk::Vector(1, 2), zk::Vector(3, 4)});
    zk::Path copy = path;
    copy.advance();
    copy.setNodes({zk::Vector(9, 9)});
    EXPECT_EQ(0, path.getIndex());
    EXPECT_EQ(2u, path.getNodes().size());
    // New nodes leave the cursor where it was.
    EXPECT_EQ(1, copy.getIndex());
    // Index 1 with a single node is one past the end.
    EXPECT_TRUE(copy.isDone());
}

TEST(Path, TextFormListsEveryNodeAndLeavesTheCursor) {
    EXPECT_EQ("", zk::toString(zk::Path()));
    zk::Path path = pathOf({zk::Vector(3, 4), zk::Vector(5, 6)});
    path.advance();
    path.advance();
    EXPECT_EQ("3 4|5 6|", zk::toString(path));
    EXPECT_EQ(2, path.getIndex());
    EXPECT_EQ("0.5 -2|", zk::toString(pathOf({zk::Vector(0.5f, -2)})));
}

TEST(Path, DrawsOnlyTheNodesStillAhead) {
    zktest::useHeadlessConfig();
    zk::Config::getInstance().loadConfig();
    ASSERT_EQ(0, zk::DisplayManager::getInstance().startUp());
    zk::Path path = pathOf({zk::Vector(1, 1), zk::Vector(2, 1), zk::Vector(3, 1)});
    // Leaves two of three nodes ahead, hence a sum of -2 below.
    path.advance();
    // Headless, every dot fails with -1: the sum counts the dots drawn.
    EXPECT_EQ(-2, path.draw(zk::RED));
    path.advance();
    path.advance();
    EXPECT_EQ(0, path.draw(zk::RED));
    zk::DisplayManager::getInstance().shutDown();
}
