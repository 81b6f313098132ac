#pragma once

// A started log and world for the world tests, and a probe object that records what reaches it.

#include "EventCollision.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "SceneGraph.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <cstdio>  // std::snprintf
#include <string>
#include <vector>

namespace zktest {

// What one object received, in order, across every probe of a test.
struct Received {
    int receiver = -1;
    std::string type;
    int object1 = -1;
    int object2 = -1;
    zk::Vector position;
};

// An object that records its events, draws and destruction in shared journals.
class Probe : public zk::Object {
  public:
    static std::vector<Received> &journal() {
        static std::vector<Received> events;
        return events;
    }
    static std::vector<int> &drawn() {
        static std::vector<int> ids;
        return ids;
    }
    static std::vector<int> &destroyed() {
        static std::vector<int> ids;
        return ids;
    }
    static void resetJournals() {
        journal().clear();
        drawn().clear();
        destroyed().clear();
    }

    explicit Probe(zk::Vector where = zk::Vector(1, 1), std::string type = "Probe") {
        setType(type);
        setPosition(where);
    }
    ~Probe() override { destroyed().push_back(getId()); }

    int eventHandler(const zk::Event *p_event) override {
        Received r;
        r.receiver = getId();
        r.type = p_event->getType();
        if (auto p_c = dynamic_cast<const zk::EventCollision *>(p_event)) {
            r.object1 = p_c->getObject1() ? p_c->getObject1()->getId() : -1;
            r.object2 = p_c->getObject2() ? p_c->getObject2()->getId() : -1;
            r.position = p_c->getPosition();
        }
        journal().push_back(r);
        return 1;
    }
    int draw() override {
        drawn().push_back(getId());
        return 0;
    }

    // Clears every modified flag, as serialization would after writing them all.
    void clearModified() {
        for (int i = 0; i < zk::ATTR_COUNT; i++) setModified(static_cast<zk::ObjectAttribute>(i), false);
    }
};

// The ids of a list's objects, in order.
inline std::vector<int> ids(const zk::ObjectList &list) {
    std::vector<int> result;
    zk::ObjectListIterator li(&list);
    for (li.first(); !li.isDone(); li.next()) result.push_back(li.currentObject()->getId());
    return result;
}

// How often p_o occurs in list.
inline int occurrences(const zk::ObjectList &list, const zk::Object *p_o) {
    int n = 0;
    zk::ObjectListIterator li(&list);
    for (li.first(); !li.isDone(); li.next()) n += li.currentObject() == p_o;
    return n;
}

// The scene-graph sets that hold p_o, as text: "active solid visible2 type:Enemy", "inactive", ...
// A set holding it more than once shows a count ("activex2"). Only the listed types are looked at.
inline std::string memberships(zk::SceneGraph &sg, const zk::Object *p_o,
                               const std::vector<std::string> &types) {
    std::string text;
    auto note = [&](const std::string &name, int n) {
        if (n == 0) return;
        if (!text.empty()) text += " ";
        text += name;
        if (n > 1) text += "x" + std::to_string(n);
    };
    note("active", occurrences(sg.activeObjects(), p_o));
    note("solid", occurrences(sg.solidObjects(), p_o));
    for (int a = 0; a <= zk::MAX_ALTITUDE; a++)
        note("visible" + std::to_string(a), occurrences(sg.visibleObjects(a), p_o));
    note("inactive", occurrences(sg.inactiveObjects(), p_o));
    for (const std::string &type : types) note("type:" + type, occurrences(sg.objectsOfType(type), p_o));
    return text;
}

// The "%p" text of a pointer, as the log writes it.
inline std::string pointerText(const void *p) {
    char text[64];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        useHeadlessConfig();
        zk::LogManager &log = zk::LogManager::getInstance();
        ASSERT_EQ(0, log.startUp());
        log.setFlush(true);
        log.setLogLevel(0);
        zk::GameManager::getInstance().setGameOver(false);
        ASSERT_EQ(0, world().startUp());
        Probe::resetJournals();
    }
    void TearDown() override {
        if (world().isStarted()) world().shutDown();
        zk::LogManager::getInstance().setLogLevel(0);
        zk::LogManager::getInstance().shutDown();
        zk::GameManager::getInstance().setGameOver(false);
    }

    static zk::WorldManager &world() { return zk::WorldManager::getInstance(); }
    static zk::SceneGraph &sceneGraph() { return world().getSceneGraph(); }
    static std::vector<std::string> logged() { return logMessages("zelkor.log"); }
    static bool wasLogged(const std::string &text) { return contains(logged(), text); }
};

}  // namespace zktest
