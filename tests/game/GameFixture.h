#pragma once

// A headless engine with the game's resources loaded, and helpers that drive it the way the game
// loop does: input first, then the step event, then the world's update and drawing.

#include "DisplayManager.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventStep.h"
#include "Game.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "TestSupport.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unistd.h>  // symlink
#include <vector>

namespace zktest {

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        useHeadlessConfig(frameTime());
        // The game reads its data files relative to the working folder.
        symlink(sourcePath("sprites").c_str(), "sprites");
        symlink(sourcePath("sounds").c_str(), "sounds");
        ASSERT_EQ(0, gm().startUp());
        zk::LogManager::getInstance().setFlush(true);
        gm().setGameOver(false);
        loadGameResources();
    }
    void TearDown() override {
        gm().shutDown();
        gm().setGameOver(false);
    }

    // Milliseconds a step of the real loop lasts (GameManager::run).
    virtual int frameTime() const { return 33; }

    static zk::GameManager &gm() { return zk::GameManager::getInstance(); }
    static zk::WorldManager &world() { return zk::WorldManager::getInstance(); }

    // One game step without input.
    void step(int n = 1) {
        for (int i = 0; i < n; i++) {
            zk::EventStep s(step_count++);
            gm().onEvent(&s);
            world().update();
            world().draw();
            // Headless, this only keeps the frame's cells, for getScreen.
            zk::DisplayManager::getInstance().swapBuffers();
        }
    }
    static void key(zk::Keyboard::Key k, zk::EventKeyboardAction action) {
        zk::EventKeyboard e;
        e.setKey(k);
        e.setKeyboardAction(action);
        zk::InputManager::getInstance().onEvent(&e);
    }
    // A key as the input manager reports a press: KEY_PRESSED, then KEY_DOWN in the same turn.
    static void press(zk::Keyboard::Key k) {
        key(k, zk::KEY_PRESSED);
        key(k, zk::KEY_DOWN);
    }
    // Steps with the key held down through each of them.
    void hold(zk::Keyboard::Key k, int steps) {
        for (int i = 0; i < steps; i++) {
            key(k, zk::KEY_DOWN);
            step();
        }
    }
    static void mouse(zk::EventMouseAction action, zk::Mouse::Button button,
                      zk::Vector where = zk::Vector()) {
        zk::EventMouse e;
        e.setMouseAction(action);
        e.setMouseButton(button);
        e.setMousePosition(where);
        zk::InputManager::getInstance().onEvent(&e);
    }

    // Every object of the world, inactive ones included, whose type is type.
    static std::vector<zk::Object *> all(const std::string &type) {
        std::vector<zk::Object *> found;
        zk::ObjectList list = world().getAllObjects(true);
        zk::ObjectListIterator li(&list);
        for (li.first(); !li.isDone(); li.next()) {
            if (li.currentObject()->getType() == type) found.push_back(li.currentObject());
        }
        return found;
    }
    static int count(const std::string &type) { return static_cast<int>(all(type).size()); }
    template <class T>
    static std::vector<T *> allOf() {
        std::vector<T *> found;
        zk::ObjectList list = world().getAllObjects(true);
        zk::ObjectListIterator li(&list);
        for (li.first(); !li.isDone(); li.next()) {
            if (T *p = dynamic_cast<T *>(li.currentObject())) found.push_back(p);
        }
        return found;
    }
    template <class T>
    static T *first() {
        std::vector<T *> found = allOf<T>();
        return found.empty() ? nullptr : found[0];
    }
    // The display labelled name, or null.
    static zk::ViewObject *display(const std::string &name) {
        for (zk::Object *p_o : all("ViewObject")) {
            auto p_v = dynamic_cast<zk::ViewObject *>(p_o);
            if (p_v && p_v->getViewString() == name) return p_v;
        }
        return nullptr;
    }

    // Whether the log holds a line with exactly this message.
    static bool wasLogged(const std::string &text) { return contains(logMessages("zelkor.log"), text); }

    // How many objects of each type the world holds, inactive ones included.
    static std::map<std::string, int> census() {
        std::map<std::string, int> counts;
        zk::ObjectList list = world().getAllObjects(true);
        zk::ObjectListIterator li(&list);
        for (li.first(); !li.isDone(); li.next()) counts[li.currentObject()->getType()]++;
        return counts;
    }
    // Rows of the last frame shown, as text.
    static std::vector<std::string> screenRows() {
        std::vector<std::string> rows;
        const zk::Console &screen = zk::DisplayManager::getInstance().getScreen();
        for (int y = 0; y < screen.getHeight(); y++) rows.push_back(screen.rowText(y));
        return rows;
    }

    int step_count = 1;
};

}  // namespace zktest
