// A text field and a menu in a focus group on a console the world manager shows, the loop waiting
// for input between steps: what a turn-based game's screen is. After every event it writes the
// widgets' state to "widget-state.txt" (one line, WidgetScript.h spells it), for the tests that play
// the same input into a window and a terminal. It shows "widgets ready" once it runs; it ends on a
// signal or a window close. The configuration comes from ZELKOR_CONFIG as usual. With the argument
// "busy" it steps at the frame rate as a real-time game does (scripts/measure-wait-cpu.sh compares).

#include "DisplayManager.h"
#include "EventKeyboard.h"
#include "FocusGroup.h"
#include "GameManager.h"
#include "Menu.h"
#include "Object.h"
#include "TextField.h"
#include "WorldManager.h"

#include <csignal>  // std::signal
#include <cstdio>   // std::fopen, std::rename
#include <memory>
#include <string>

namespace {

class WidgetScreen : public zk::Object {
  public:
    WidgetScreen()
        : p_screen(std::make_shared<zk::Console>(40, 10)),
          field(20),
          menu({"Sword", "Shield", "Potion", "Scroll", "Rope", "Lamp"}) {
        setType("WidgetScreen");
        setSolidness(zk::SPECTRAL);
        for (const std::string &type : {zk::KEYBOARD_EVENT, zk::MOUSE_EVENT, zk::TEXT_EVENT})
            registerInterest(type);
        group.add(&field);
        group.add(&menu);
        zk::WorldManager::getInstance().showConsole(p_screen, zk::Vector(0, 0));
        redraw();
        writeState();
    }

    int eventHandler(const zk::Event *p_event) override {
        group.handle(p_event);
        redraw();
        writeState();
        return 1;
    }

  private:
    void redraw() {
        p_screen->clear();
        field.draw(*p_screen, 2, 1);
        menu.draw(*p_screen, 2, 3, 20, 3);
        p_screen->print(2, 7, "widgets ready", zk::Rgb{255, 255, 255});
    }

    // Written whole and renamed, so that a reader never sees half a line.
    void writeState() const {
        std::FILE *p_file = std::fopen("widget-state.tmp", "w");
        if (!p_file) return;
        std::fprintf(p_file, "text=%s cursor=%d done=%d focus=%d selected=%d chosen=%d cancelled=%d\n",
                     field.getText().c_str(), field.getCursor(), field.isDone() ? 1 : 0, group.getFocus(),
                     menu.getSelected(), menu.isChosen() ? 1 : 0, menu.isCancelled() ? 1 : 0);
        std::fclose(p_file);
        std::rename("widget-state.tmp", "widget-state.txt");
    }

    std::shared_ptr<zk::Console> p_screen;
    zk::TextField field;
    zk::Menu menu;
    zk::FocusGroup group;
};

}  // namespace

int main(int argc, char **argv) {
    zk::GameManager &game_manager = zk::GameManager::getInstance();
    if (game_manager.startUp() != 0) return 2;
    std::signal(SIGINT, zk::doShutDown);
    std::signal(SIGTERM, zk::doShutDown);
    game_manager.setWaitForInput(!(argc > 1 && std::string(argv[1]) == "busy"));
    new WidgetScreen();
    game_manager.run();
    game_manager.shutDown();
    return 0;
}
