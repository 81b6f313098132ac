// A small engine program that leaves a terminal game one way, for the tests that check the terminal
// is given back whatever the way out:
//
//   zk_terminal_way_out exit     std::exit(3) from a step handler
//   zk_terminal_way_out throw    an exception escapes a step handler
//   zk_terminal_way_out return   main returns without shutting the engine down
//   zk_terminal_way_out wait     runs until a signal or Q
//   zk_terminal_way_out region   sets a scroll region (as a frame cut short after its region command
//                                would leave it), then ends normally
//
// It shows "way out ready" from its first step (and a few characters beyond ASCII), and takes the way
// out once it reads 'x'. The configuration comes from ZELKOR_CONFIG as usual.

#include "DisplayManager.h"
#include "EventKeyboard.h"
#include "EventStep.h"
#include "GameManager.h"
#include "Object.h"

#include <cstdio>     // std::fputs, std::fflush
#include <cstdlib>    // std::exit
#include <cstring>    // std::strcmp
#include <stdexcept>  // std::runtime_error
#include <string>

namespace {

class WayOut : public zk::Object {
  public:
    explicit WayOut(std::string how) : how(std::move(how)) {
        setType("WayOut");
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::STEP_EVENT);
        registerInterest(zk::KEYBOARD_EVENT);
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::KEYBOARD_EVENT) {
            const auto *p_key = static_cast<const zk::EventKeyboard *>(p_event);
            if (p_key->getKeyboardAction() != zk::KEY_PRESSED) return 1;
            if (p_key->getKey() == zk::Keyboard::Q) zk::GameManager::getInstance().setGameOver();
            if (p_key->getKey() == zk::Keyboard::X) go = true;
            return 1;
        }
        if (p_event->getType() != zk::STEP_EVENT || !go) return 0;
        if (how == "exit") std::exit(3);
        if (how == "throw") throw std::runtime_error("way out: thrown from a step handler");
        if (how == "return") zk::GameManager::getInstance().setGameOver();
        if (how == "region") {
            std::fputs("\x1b[4;9r", stdout);
            std::fflush(stdout);
            zk::GameManager::getInstance().setGameOver();
        }
        return 1;
    }

    int draw() override {
        zk::DisplayManager &display = zk::DisplayManager::getInstance();
        display.drawString(zk::Vector(10, 5), "way out ready", zk::LEFT_JUSTIFIED);
        // A wide character that changes every few steps, with cells after it that do not; and
        // characters a terminal cannot show on their own.
        bool first = zk::GameManager::getInstance().getStepCount() / 5 % 2 == 0;
        display.drawString(zk::Vector(10, 7), first ? "A\u6F22BCDEFGH|" : "A\u5B57BCDEFGH|",
                           zk::LEFT_JUSTIFIED);
        return display.drawString(zk::Vector(10, 9), "e\u0301 \u202Exyz", zk::LEFT_JUSTIFIED);
    }

  private:
    std::string how;
    bool go = false;
};

}  // namespace

int main(int argc, char **argv) {
    std::string how = argc > 1 ? argv[1] : "wait";
    zk::GameManager &game_manager = zk::GameManager::getInstance();
    if (game_manager.startUp() != 0) return 2;
    new WayOut(how);
    game_manager.run();
    if (how == "return") return 4;
    game_manager.shutDown();
    return 0;
}
