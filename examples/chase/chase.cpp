// A chaser that finds its way round walls to a runner with the path finder, after the engine's
// title sequence. Each catch bursts into particles and sends the runner to another corner; after
// three catches the game ends. Arrow keys move the runner, Q quits. Run it from this folder: it
// loads its sprites from sprites/ in the working directory.

#include <zk/EventKeyboard.h>
#include <zk/EventView.h>
#include <zk/GameManager.h>
#include <zk/Geometry.h>
#include <zk/LogManager.h>
#include <zk/Object.h>
#include <zk/Particle.h>
#include <zk/ResourceManager.h>
#include <zk/Splash.h>
#include <zk/ViewObject.h>
#include <zk/WorldManager.h>

#include <csignal>  // std::signal

namespace {

const int CATCHES_TO_WIN = 3;
// How often the chaser looks for a new route, in steps: the runner may have moved.
const int REPLAN_STEPS = 20;
// Steps the last burst is left to show before the game ends.
const int FINAL_STEPS = 30;

class Wall : public zk::Object {
  public:
    explicit Wall(zk::Vector where) {
        setType("Wall");
        setSprite("wall");
        setPosition(where);
    }
};

class Runner : public zk::Object {
  public:
    Runner() {
        setType("Runner");
        setSprite("runner");
        setPosition(CORNERS[0]);
        registerInterest(zk::KEYBOARD_EVENT);
    }

    // Sends the runner to the next corner; the chaser starts over from where it is.
    void flee() { setPosition(CORNERS[++corner % 4]); }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::KEYBOARD_EVENT) return 0;
        auto p_key = static_cast<const zk::EventKeyboard *>(p_event);
        if (p_key->getKeyboardAction() != zk::KEY_PRESSED) return 1;
        zk::Vector delta;
        switch (p_key->getKey()) {
            case zk::Keyboard::LEFTARROW: delta = zk::Vector(-1, 0); break;
            case zk::Keyboard::RIGHTARROW: delta = zk::Vector(1, 0); break;
            case zk::Keyboard::UPARROW: delta = zk::Vector(0, -1); break;
            case zk::Keyboard::DOWNARROW: delta = zk::Vector(0, 1); break;
            case zk::Keyboard::Q: zk::GameManager::getInstance().setGameOver(); return 1;
            default: return 1;
        }
        zk::WorldManager::getInstance().moveObject(this, getPosition() + delta);
        return 1;
    }

  private:
    static inline const zk::Vector CORNERS[4] = {zk::Vector(70, 19), zk::Vector(8, 19), zk::Vector(70, 4),
                                                 zk::Vector(8, 4)};
    int corner = 0;
};

class Chaser : public zk::Object {
  public:
    explicit Chaser(Runner *p_runner) : p_runner(p_runner) {
        setType("Chaser");
        setSprite("chaser");
        setPosition(zk::Vector(8, 12));
        setSpeed(1.0f);  // cells per step along the path
        registerInterest(zk::STEP_EVENT);
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::STEP_EVENT) {
            step();
            return 1;
        }
        // The found path arrives as a path event: Object starts following it.
        return zk::Object::eventHandler(p_event);
    }

  private:
    void step() {
        if (final_countdown > 0 && --final_countdown == 0) zk::GameManager::getInstance().setGameOver();
        if (catches >= CATCHES_TO_WIN) return;
        // A search for an object ends as soon as it would touch, a cell or two short of it.
        if (zk::distance(this, p_runner) < 3.0f) {
            caught();
            return;
        }
        if (++since_plan >= REPLAN_STEPS) {
            since_plan = 0;
            pathTo(p_runner);
        }
    }

    void caught() {
        zk::addParticles(zk::BURST, p_runner->getPosition(), 1.0f, zk::YELLOW);
        catches++;
        zk::EventView ev("Caught", 1, true);
        zk::WorldManager::getInstance().onEvent(&ev);
        setFollowPath(false);
        setDirection(zk::Vector(0, 0));
        if (catches == CATCHES_TO_WIN) {
            zk::LogManager::getInstance().writeLog("Chase: caught the runner %d times in %d steps.", catches,
                                                   zk::GameManager::getInstance().getStepCount());
            final_countdown = FINAL_STEPS;
            return;
        }
        p_runner->flee();
        since_plan = REPLAN_STEPS;  // look for the new route at once
    }

    Runner *p_runner;
    int catches = 0;
    int since_plan = REPLAN_STEPS;
    int final_countdown = 0;
};

bool loadSprites() {
    zk::ResourceManager &resources = zk::ResourceManager::getInstance();
    return resources.loadSprite("sprites/runner.txt", "runner") == 0 &&
           resources.loadSprite("sprites/chaser.txt", "chaser") == 0 &&
           resources.loadSprite("sprites/wall.txt", "wall") == 0;
}

}  // namespace

int main() {
    std::signal(SIGINT, zk::doShutDown);
    std::signal(SIGTERM, zk::doShutDown);
    zk::GameManager &gm = zk::GameManager::getInstance();
    if (gm.startUp() != 0) {
        zk::LogManager::getInstance().writeLog("Error starting game manager!");
        gm.shutDown();
        return 1;
    }
    if (!loadSprites()) {
        gm.shutDown();
        return 1;
    }

    // The title sequence runs the game loop on its own until it ends (about 3 s, or at a key).
    zk::splash();
    if (gm.getStopSignal() != 0) {  // stopped during the title sequence
        gm.shutDown();
        return gm.getStopSignal();
    }

    // Two walls the chaser has to find its way round.
    for (float y : {4.0f, 12.0f}) new Wall(zk::Vector(30, y));
    for (float y : {12.0f, 20.0f}) new Wall(zk::Vector(50, y));
    Runner *p_runner = new Runner();
    new Chaser(p_runner);
    zk::ViewObject *p_caught = new zk::ViewObject();
    p_caught->setLocation(zk::TOP_CENTER);
    p_caught->setViewString("Caught");
    p_caught->setColor(zk::YELLOW);

    gm.run();
    gm.shutDown();
    return gm.getStopSignal();
}
