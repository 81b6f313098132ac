// Node memory follows the search, not the world, and stays under the path manager's ceiling.

#include "PathFixture.h"

using zktest::Traveller;

namespace {

class PathMemoryTest : public zktest::PathTest {
  protected:
    void TearDown() override {
        paths().setMaxNodeMemory(zk::PathManager::DEFAULT_MAX_NODE_MEMORY);
        PathTest::TearDown();
    }
    static const std::string &ceilingLine() {
        static const std::string line =
            "PathManager::reserveNodeMemory(): Error! path node memory would pass";
        return line;
    }
    static bool ceilingLogged() {
        for (const std::string &line : logged())
            if (line.find(ceilingLine()) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(PathMemoryTest, CeilingStopsTheSearchThatWouldPassItAndRefusesNewOnes) {
    EXPECT_EQ(size_t(64) << 20, paths().getMaxNodeMemory());
    world().setBoundary(zk::Box(zk::Vector(0, 0), 200, 200));
    Traveller *p_t = new Traveller(zk::Vector(1, 1));

    // A search that has taken its first nodes, then a ceiling just above what it holds.
    zk::PathFind first(p_t, p_t->getPosition(), zk::Vector(150, 150));
    EXPECT_EQ(zk::PATH_SEARCHING, first.cycleOnce());
    const size_t held = first.getNodeMemory();
    ASSERT_GT(held, 0u);
    EXPECT_EQ(held, paths().getNodeMemory());
    paths().setMaxNodeMemory(held + 100);
    restartLog();

    // It goes on until it needs more, then stops, says why once, and gives its memory back.
    std::vector<int> statuses = zktest::runSearch(first);
    EXPECT_EQ(zk::PATH_NOT_FOUND, statuses.back());
    EXPECT_GT(statuses.size(), 3u);
    EXPECT_TRUE(ceilingLogged());
    EXPECT_EQ(0u, first.getNodeMemory());
    EXPECT_EQ(0u, paths().getNodeMemory());
    EXPECT_EQ(zk::PATH_NOT_FOUND, first.cycleOnce());
    EXPECT_TRUE(first.getPath().getNodes().empty());
    EXPECT_EQ(1u, logged().size());

    // A new search while another holds all there is fails on its first turn, through the manager.
    zk::PathFind holder(p_t, p_t->getPosition(), zk::Vector(150, 150));
    EXPECT_EQ(zk::PATH_SEARCHING, holder.cycleOnce());
    restartLog();
    Traveller *p_late = new Traveller(zk::Vector(5, 5));
    p_late->pathTo(zk::Vector(7, 7));
    paths().setMinCycleTime(1);
    for (int step = 0; p_late->news.empty() && step < 1000; step++) paths().cycle(0);
    ASSERT_EQ(1u, p_late->news.size());
    EXPECT_EQ(zk::PATH_NOT_FOUND, p_late->news[0].status);
    EXPECT_TRUE(ceilingLogged());

    // With room again, the same request succeeds.
    paths().setMaxNodeMemory(zk::PathManager::DEFAULT_MAX_NODE_MEMORY);
    p_late->pathTo(zk::Vector(7, 7));
    for (int step = 0; p_late->news.size() < 2 && step < 1000; step++) paths().cycle(0);
    ASSERT_EQ(2u, p_late->news.size());
    EXPECT_EQ(zk::PATH_FOUND, p_late->news[1].status);
    EXPECT_EQ(holder.getNodeMemory(), paths().getNodeMemory()) << "the finished search gave its memory back";
}

// The whole grid of a 2048x2048 world would be millions of nodes; a search across it takes memory
// only where it goes, and its request costs the asking handler no search work at all.
TEST_F(PathMemoryTest, SearchAcrossAHugeWorldTakesMemoryOnlyWhereItGoes) {
    world().setBoundary(zk::Box(zk::Vector(0, 0), 2048, 2048));
    Traveller *p_t = new Traveller(zk::Vector(1, 1));
    p_t->pathTo(zk::Vector(2030, 2030));
    EXPECT_EQ(0u, paths().getNodeMemory()) << "nothing is allocated when the search is asked for";

    paths().setMinCycleTime(1);
    size_t peak = 0;
    long expansions = 0;
    int steps = 0;
    for (; p_t->news.empty() && steps < 100000; steps++) {
        paths().cycle(0);
        expansions += paths().getCycleExpansions();
        peak = std::max(peak, paths().getNodeMemory());
    }
    ASSERT_EQ(1u, p_t->news.size());
    EXPECT_EQ(zk::PATH_FOUND, p_t->news[0].status);
    EXPECT_EQ(2030u, p_t->news[0].nodes.size());
    // Along the diagonal: about one expansion per cell of the path, and a band of blocks around it.
    EXPECT_LT(expansions, 3 * 2030);
    EXPECT_LT(peak, size_t(4) << 20);
    EXPECT_EQ(0u, paths().getNodeMemory());
}
