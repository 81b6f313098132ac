// A small engine program that writes every input event it is sent to "input-events.txt", one word a
// line as describeInput spells it, for the tests that play the same input into a window and a
// terminal. It shows "input echo ready" once it runs; it ends on a signal or a window close. The
// configuration comes from ZELKOR_CONFIG as usual.

#include "DisplayManager.h"
#include "GameManager.h"
#include "InputScript.h"
#include "Object.h"

#include <cstdio>  // std::fopen, std::fputs, std::fflush

namespace {

class InputEcho : public zk::Object {
  public:
    explicit InputEcho(std::FILE *p_out) : p_out(p_out) {
        setType("InputEcho");
        setSolidness(zk::SPECTRAL);
        for (const std::string &type :
             {zk::KEYBOARD_EVENT, zk::MOUSE_EVENT, zk::TEXT_EVENT, zk::RESIZE_EVENT})
            registerInterest(type);
    }

    int eventHandler(const zk::Event *p_event) override {
        std::fputs((zktest::describeInput(p_event) + "\n").c_str(), p_out);
        // Flushed at once: the test reads the file while the program runs.
        std::fflush(p_out);
        return 1;
    }

    int draw() override {
        return zk::DisplayManager::getInstance().drawString(zk::Vector(10, 5), "input echo ready",
                                                            zk::LEFT_JUSTIFIED);
    }

  private:
    std::FILE *p_out;
};

}  // namespace

int main() {
    std::FILE *p_out = std::fopen("input-events.txt", "w");
    if (!p_out) return 3;
    zk::GameManager &game_manager = zk::GameManager::getInstance();
    if (game_manager.startUp() != 0) return 2;
    new InputEcho(p_out);
    game_manager.run();
    game_manager.shutDown();
    std::fclose(p_out);
    return 0;
}
