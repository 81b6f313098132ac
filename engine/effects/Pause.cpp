#include "Pause.h"

#include "Console.h"
#include "DisplayManager.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Recorder.h"
#include "WorldManager.h"

#include <algorithm>  // std::max, std::min
#include <string>

namespace zk {

Pause::Pause(int key) : pause_key(key) {
    LogManager::getInstance().writeLog("Pause::Pause(): Pause enabled.  Press any other key to resume.");
    setSolidness(SPECTRAL);
    setType("Pause");
    registerInterest(KEYBOARD_EVENT);
}

int Pause::eventHandler(const Event *p_event) {
    LogManager &log = LogManager::getInstance();
    log.writeLog(10, "Pause::eventHandler(): Got event");
    if (p_event->getType() != KEYBOARD_EVENT) return 0;
    const EventKeyboard *p_keyboard = dynamic_cast<const EventKeyboard *>(p_event);
    if (!p_keyboard || p_keyboard->getKey() != pause_key) return 1;
    // The pause key held down repeats; only its first press pauses.
    if (p_keyboard->isRepeat()) return 1;

    // The recorded run was paused here and resumed; a replay has nobody to wait for.
    if (Recorder::getInstance().isReplaying()) return 1;
    InputManager &input = InputManager::getInstance();
    log.writeLog(1, "Pause::eventHandler(): Game paused.");
    // Headless nothing is shown and no key can come.
    if (!DisplayManager::getInstance().isVisible()) {
        log.writeLog("Pause::eventHandler(): DisplayManager unexpectedly returned null window!  Cannot pause.");
        return 0;
    }
    showPaused();
    // Until the pause key is released its presses are the keyboard's auto-repeat, not a player asking
    // to resume. A stop signal or a gone terminal ends the pause too, so that the game can end.
    if (input.waitForKey([] { return stopPending(); }, pause_key) != 0 && stopPending())
        log.writeLog(1, "Pause::eventHandler(): Stop signal while paused.");
    // The releases read while waiting never reached the game's input: without this, the pause key's
    // next press would pass for its auto-repeat.
    input.forgetKeysDown();
    log.writeLog(1, "Pause::eventHandler(): Game resumed.");
    return 1;
}

void Pause::showPaused() const {
    DisplayManager &display = DisplayManager::getInstance();
    // The loop stands still while paused, so this frame stays up until a key resumes the game. The
    // world is drawn again as it stands: a key is read before anything moves in a step, so this is
    // the very picture the player was looking at, shapes, particles and characters between cells
    // included.
    const Console last = display.getScreen();
    WorldManager::getInstance().draw();
    const std::string title = "  PAUSED  ";
    const std::string hint = "  Press any key to resume  ";
    int row = noticeRow(last, static_cast<int>(hint.size()));
    Vector at = viewToWorld(Vector(display.getHorizontal() / 2, row));
    display.drawString(at, title, CENTER_JUSTIFIED, YELLOW);
    display.drawString(at + Vector(0, 1), hint, CENTER_JUSTIFIED, WHITE);
    display.swapBuffers();
}

int Pause::noticeRow(const Console &screen, int width) {
    // Two rows of the notice, centred: the rows nearest the middle where it covers no letter or
    // digit of the picture, so that it never hides the game's own text (a title, a score).
    int height = screen.getHeight();
    int middle = height / 2;
    int left = (screen.getWidth() - width) / 2;
    auto covers_text = [&](int row) {
        for (int y = row; y < row + 2; y++) {
            if (y < 0 || y >= height) return true;
            for (int x = std::max(0, left); x < std::min(screen.getWidth(), left + width); x++) {
                char32_t ch = screen.at(x, y).ch;
                if ((ch >= U'0' && ch <= U'9') || (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z')) return true;
            }
        }
        return false;
    };
    for (int distance = 0; distance < height; distance++) {
        if (!covers_text(middle + distance)) return middle + distance;
        if (!covers_text(middle - distance)) return middle - distance;
    }
    return middle;
}

}  // namespace zk
