// One scene drawn through whichever display the configuration (ZELKOR_CONFIG) chooses, for the tests
// that compare what the window, the terminal and a headless run show:
//
//   zk_scene STEPS     draws the scene every step for STEPS steps (0: until Q), then writes every
//                      cell of the last frame (character, foreground, background) to scene-cells.txt
//
// The screen text goes where ZELKOR_SCREEN says, as for any game.

#include "Console.h"
#include "DisplayManager.h"
#include "EventKeyboard.h"
#include "EventStep.h"
#include "GameManager.h"
#include "Object.h"
#include "Shape.h"

#include <cstdio>
#include <cstdlib>  // std::atoi
#include <string>

namespace {

class Scene : public zk::Object {
  public:
    explicit Scene(int steps) : steps(steps) {
        setType("Scene");
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::STEP_EVENT);
        registerInterest(zk::KEYBOARD_EVENT);
        panel.fill(0, 0, 14, 5, U' ', zk::Rgb{255, 255, 255}, zk::Rgb{0, 0, 96});
        panel.drawFrame(0, 0, 14, 5, "Log", zk::Rgb{255, 255, 0});
        panel.printRect(1, 1, 12, 3, "a wrapped message in the box", zk::Rgb{200, 200, 200});
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::KEYBOARD_EVENT) {
            const auto *p_key = static_cast<const zk::EventKeyboard *>(p_event);
            if (p_key->getKey() == zk::Keyboard::Q) zk::GameManager::getInstance().setGameOver();
            return 1;
        }
        if (steps > 0 && zk::GameManager::getInstance().getStepCount() >= steps)
            zk::GameManager::getInstance().setGameOver();
        return 1;
    }

    int draw() override {
        zk::DisplayManager &display = zk::DisplayManager::getInstance();
        display.drawString(zk::Vector(2, 1), "scene ready", zk::LEFT_JUSTIFIED, zk::GREEN);
        display.drawString(zk::Vector(2, 2), "on blue", zk::LEFT_JUSTIFIED, zk::WHITE, zk::BLUE);
        display.drawCh(zk::Vector(3, 4), U'\u2592', zk::Rgb{10, 20, 30}, zk::Rgb{200, 100, 50});
        // Between cells: the nearest cell holds it.
        display.drawCh(zk::Vector(20.4f, 4.2f), 'x', zk::RED);
        zk::Shape square;
        square.setType(zk::SQUARE);
        square.setColor(zk::MAGENTA);
        square.draw(zk::Vector(30, 3));
        display.drawConsole(panel, zk::Vector(40, 1));
        // Drawn later, it covers the panel's corner.
        return display.drawCh(zk::Vector(40, 1), '@', zk::CYAN);
    }

  private:
    int steps;
    zk::Console panel{14, 5};
};

}  // namespace

int main(int argc, char **argv) {
    zk::GameManager &game_manager = zk::GameManager::getInstance();
    if (game_manager.startUp() != 0) return 1;
    zk::DisplayManager::getInstance().setBackgroundColor(zk::BLACK);
    new Scene(argc > 1 ? std::atoi(argv[1]) : 0);
    game_manager.run();
    const zk::Console &screen = zk::DisplayManager::getInstance().getScreen();
    if (std::FILE *p_file = std::fopen("scene-cells.txt", "w")) {
        for (int y = 0; y < screen.getHeight(); y++) {
            for (int x = 0; x < screen.getWidth(); x++) {
                const zk::Cell &cell = screen.at(x, y);
                std::fprintf(p_file, "%d,%d %u %d,%d,%d %d,%d,%d\n", x, y, static_cast<unsigned>(cell.ch), cell.fg.r,
                             cell.fg.g, cell.fg.b, cell.bg.r, cell.bg.g, cell.bg.b);
            }
        }
        std::fclose(p_file);
    }
    game_manager.shutDown();
    return 0;
}
