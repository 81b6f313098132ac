// A ship that moves one cell per arrow key press and counts its moves on a display. Q quits.
// Run it from this folder: it loads sprites/ship.txt from the working directory.

#include <zk/EventKeyboard.h>
#include <zk/EventView.h>
#include <zk/GameManager.h>
#include <zk/LogManager.h>
#include <zk/Object.h>
#include <zk/ResourceManager.h>
#include <zk/ViewObject.h>
#include <zk/WorldManager.h>

#include <csignal>  // std::signal

class Ship : public zk::Object {
  public:
    Ship() {
        setType("Ship");
        setSprite("ship");  // the label given to loadSprite
        setPosition(zk::Vector(40, 12));
        registerInterest(zk::KEYBOARD_EVENT);
    }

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
        // moveObject checks collisions and keeps the view following.
        if (zk::WorldManager::getInstance().moveObject(this, getPosition() + delta) == 0) {
            zk::EventView ev("Moves", 1, true);  // add 1 to every view object labelled "Moves"
            zk::WorldManager::getInstance().onEvent(&ev);
        }
        return 1;
    }
};

int main() {
    // Ctrl-C or a kill end the loop; the shut-down below then closes the log properly.
    std::signal(SIGINT, zk::doShutDown);
    std::signal(SIGTERM, zk::doShutDown);

    zk::GameManager &gm = zk::GameManager::getInstance();
    if (gm.startUp() != 0) {
        zk::LogManager::getInstance().writeLog("Error starting game manager!");
        gm.shutDown();
        return 1;
    }

    if (zk::ResourceManager::getInstance().loadSprite("sprites/ship.txt", "ship") != 0) {
        gm.shutDown();  // the log says why
        return 1;
    }
    new Ship();                                      // the world owns it and deletes it at shut-down
    zk::ViewObject *p_moves = new zk::ViewObject();  // a heads-up display
    p_moves->setLocation(zk::TOP_RIGHT);
    p_moves->setViewString("Moves");
    p_moves->setColor(zk::GREEN);

    gm.run();  // until Q, a signal, or the window is closed
    gm.shutDown();
    return 0;
}
