#pragma once

// A started log, world and path manager for the path tests, with walls, a traveller that keeps the
// path events it receives, and a world laid out from rows of text.

#include "EventPath.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Object.h"
#include "PathFind.h"
#include "PathManager.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
inline void PrintTo(const coord_struct &c, std::ostream *os) { *os << "[" << c.x << "," << c.y << "]"; }
}  // namespace zk

namespace zktest {

// A HARD one-cell obstacle (or any box and solidness).
class Block : public zk::Object {
  public:
    explicit Block(zk::Vector where, zk::Solidness solidness = zk::HARD) {
        setType("Wall");
        setPosition(where);
        setSolidness(solidness);
    }
    Block(zk::Vector where, zk::Box box) : Block(where) { setBox(box); }
};

// What reached a traveller through its event handler.
struct PathNews {
    int status = -1;
    std::vector<zk::Vector> nodes;
};

// An object that asks for routes and records every path event before the engine's own handling.
class Traveller : public zk::Object {
  public:
    explicit Traveller(zk::Vector where = zk::Vector(2, 2)) {
        setType("Traveller");
        setPosition(where);
    }
    int eventHandler(const zk::Event *p_event) override {
        if (auto p_path = dynamic_cast<const zk::EventPath *>(p_event)) {
            news.push_back({p_path->getStatus(), p_path->getPath().getNodes()});
            if (keep_search) return 1;
        }
        return Object::eventHandler(p_event);
    }
    void clearModified() {
        for (int i = 0; i < zk::ATTR_COUNT; i++) setModified(static_cast<zk::ObjectAttribute>(i), false);
    }

    std::vector<PathNews> news;
    // When set, path events never reach Object::eventHandler, so the search stays listed.
    bool keep_search = false;
};

// Cells of a world in rows of text: '#' is a one-cell HARD wall at (column, row).
inline void buildWalls(const std::vector<std::string> &rows) {
    for (size_t y = 0; y < rows.size(); y++) {
        for (size_t x = 0; x < rows[y].size(); x++) {
            if (rows[y][x] == '#') new Block(zk::Vector(static_cast<float>(x), static_cast<float>(y)));
        }
    }
}

inline std::vector<zk::Vector> cells(std::vector<std::pair<int, int>> xy) {
    std::vector<zk::Vector> result;
    for (auto &c : xy)
        result.push_back(zk::Vector(static_cast<float>(c.first), static_cast<float>(c.second)));
    return result;
}

// The statuses of cycleOnce until it stops searching (at most limit calls).
inline std::vector<int> runSearch(zk::PathFind &search, int limit = 100000) {
    std::vector<int> statuses;
    int status = zk::PATH_SEARCHING;
    while (status == zk::PATH_SEARCHING && static_cast<int>(statuses.size()) < limit) {
        status = search.cycleOnce();
        statuses.push_back(status);
    }
    return statuses;
}

class PathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        useHeadlessConfig();
        zk::LogManager &log = zk::LogManager::getInstance();
        ASSERT_EQ(0, log.startUp());
        log.setFlush(true);
        log.setLogLevel(0);
        zk::GameManager::getInstance().setGameOver(false);
        ASSERT_EQ(0, world().startUp());
        ASSERT_EQ(0, paths().startUp());
        world().setBoundary(zk::Box(zk::Vector(0, 0), 20, 10));
    }
    void TearDown() override {
        if (paths().isStarted()) paths().shutDown();
        if (world().isStarted()) world().shutDown();
        zk::LogManager::getInstance().setLogLevel(0);
        zk::LogManager::getInstance().shutDown();
    }

    // Empties the log file.
    static void restartLog() {
        zk::LogManager &log = zk::LogManager::getInstance();
        log.shutDown();
        ASSERT_EQ(0, log.startUp());
        log.setFlush(true);
    }
    static zk::WorldManager &world() { return zk::WorldManager::getInstance(); }
    static zk::PathManager &paths() { return zk::PathManager::getInstance(); }
    static std::vector<std::string> logged() { return logMessages("zelkor.log"); }
    static bool wasLogged(const std::string &text) { return contains(logged(), text); }
};

}  // namespace zktest
