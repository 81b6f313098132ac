// A prompt that reads a line of typed text: a name, or anything else. Characters come as text
// events, whatever the keyboard layout (accented letters, symbols, a paste), Backspace takes the
// last one back, Enter takes the line and greets it, Escape quits. The same in a window and, with
// display_backend:terminal, in a terminal.

#include <zk/DisplayManager.h>
#include <zk/EventKeyboard.h>
#include <zk/EventText.h>
#include <zk/GameManager.h>
#include <zk/LogManager.h>
#include <zk/Object.h>
#include <zk/Utf8.h>

#include <csignal>  // std::signal
#include <string>

namespace {

// Longer lines would not fit the prompt's row.
const size_t MAX_LENGTH = 40;

class Prompt : public zk::Object {
  public:
    Prompt() {
        setType("Prompt");
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::TEXT_EVENT);
        registerInterest(zk::KEYBOARD_EVENT);
        zk::LogManager::getInstance().writeLog("Prompt: asking for a name.");
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::TEXT_EVENT) {
            if (line.size() < MAX_LENGTH) line += static_cast<const zk::EventText *>(p_event)->getCode();
            return 1;
        }
        if (p_event->getType() != zk::KEYBOARD_EVENT) return 0;
        auto p_key = static_cast<const zk::EventKeyboard *>(p_event);
        // Held Backspace repeats; a held Enter greets once.
        if (p_key->getKeyboardAction() != zk::KEY_PRESSED) return 1;
        switch (p_key->getKey()) {
            case zk::Keyboard::BACKSPACE:
                if (!line.empty()) line.pop_back();
                break;
            case zk::Keyboard::RETURN:
                if (p_key->isRepeat()) break;
                greeting = "Hello, " + utf8(line) + "!";
                zk::LogManager::getInstance().writeLog("Prompt: read '%s'.", utf8(line).c_str());
                line.clear();
                break;
            case zk::Keyboard::ESCAPE: zk::GameManager::getInstance().setGameOver(); break;
            default: break;
        }
        return 1;
    }

    int draw() override {
        zk::DisplayManager &display = zk::DisplayManager::getInstance();
        float middle = static_cast<float>(display.getHorizontal()) / 2;
        display.drawString(zk::Vector(middle, 4), "What is your name?", zk::CENTER_JUSTIFIED, zk::WHITE);
        display.drawString(zk::Vector(2, 7), "> " + utf8(line) + "_", zk::LEFT_JUSTIFIED, zk::YELLOW);
        display.drawString(zk::Vector(middle, 10), greeting, zk::CENTER_JUSTIFIED, zk::GREEN);
        display.drawString(zk::Vector(middle, 14), "Backspace erases, Enter answers, Escape quits",
                           zk::CENTER_JUSTIFIED, zk::CYAN);
        return 0;
    }

  private:
    static std::string utf8(const std::u32string &text) {
        std::string out;
        for (char32_t code : text) zk::appendUtf8(out, code);
        return out;
    }

    std::u32string line;
    std::string greeting;
};

}  // namespace

int main() {
    zk::GameManager &game = zk::GameManager::getInstance();
    if (game.startUp() != 0) return 1;
    std::signal(SIGINT, zk::doShutDown);
    std::signal(SIGTERM, zk::doShutDown);
    new Prompt();
    game.run();
    game.shutDown();
    return 0;
}
