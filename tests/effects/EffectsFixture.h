#pragma once

// A started log, headless display and world of 80 x 24 cells for the effects tests, with helpers to
// run steps by hand and to look at the particles in the world.

#include "Config.h"
#include "DisplayManager.h"
#include "EventStep.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zktest {

class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        useHeadlessConfig();
        zk::Config::getInstance().loadConfig();
        zk::LogManager &log = zk::LogManager::getInstance();
        ASSERT_EQ(0, log.startUp());
        log.setFlush(true);
        log.setLogLevel(0);
        zk::GameManager::getInstance().setGameOver(false);
        ASSERT_EQ(0, zk::DisplayManager::getInstance().startUp());
        ASSERT_EQ(0, world().startUp());
        zk::Box whole(zk::Vector(0, 0), 80, 24);
        world().setBoundary(whole);
        world().setView(whole);
    }
    void TearDown() override {
        if (world().isStarted()) world().shutDown();
        zk::DisplayManager::getInstance().shutDown();
        zk::LogManager::getInstance().setLogLevel(0);
        zk::LogManager::getInstance().shutDown();
        zk::GameManager::getInstance().setGameOver(false);
    }

    static zk::WorldManager &world() { return zk::WorldManager::getInstance(); }

    // One step of the loop without its timing: the step event, then moving and deleting.
    static void step(int n = 1) {
        for (int i = 0; i < n; i++) {
            zk::EventStep s(i);
            zk::GameManager::getInstance().onEvent(&s);
            world().update();
        }
    }

    // Every object of a type as T (all of them must be one).
    template <typename T>
    static std::vector<T *> all(const std::string &type) {
        std::vector<T *> result;
        zk::ObjectList list = world().objectsOfType(type);
        zk::ObjectListIterator li(&list);
        for (li.first(); !li.isDone(); li.next()) {
            T *p = dynamic_cast<T *>(li.currentObject());
            EXPECT_NE(nullptr, p) << type;
            if (p) result.push_back(p);
        }
        return result;
    }

    static int countOf(const std::string &type) { return world().objectsOfType(type).getCount(); }
    static int objectCount() { return world().getAllObjects(true).getCount(); }

    static std::vector<std::string> logged() { return logMessages("zelkor.log"); }
    static bool wasLogged(const std::string &text) { return contains(logged(), text); }
};

}  // namespace zktest
