#include "Pause.h"

#include "Console.h"
#include "DisplayManager.h"
#include "Geometry.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Recorder.h"
#include "WorldManager.h"

#include <algorithm>  // std::max, std::min
#include <cmath>      // std::floor, std::ceil
#include <string>
#include <vector>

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
    const Console plate = notice();
    Vector place = noticePlace(last, plate.getWidth(), plate.getHeight(), followedBox());
    display.drawConsole(plate, viewToWorld(place));
    display.swapBuffers();
}

Console Pause::notice() {
    const std::string title = "PAUSED";
    const std::string hint = "Press any key to resume";
    // A frame round the two lines, a blank column inside it on each side, on a plate of its own: the
    // notice reads the same over walls, sky or text-free parts of the game.
    const Rgb plate_colour{0, 0, 96}, frame_colour{255, 255, 255};
    const int width = static_cast<int>(hint.size()) + 4, height = 4;
    Console notice(width, height);
    notice.fill(0, 0, width, height, U' ', frame_colour, plate_colour);
    for (int x = 1; x < width - 1; x++) {
        notice.put(x, 0, U'-', frame_colour, plate_colour);
        notice.put(x, height - 1, U'-', frame_colour, plate_colour);
    }
    for (int y : {0, height - 1}) {
        notice.put(0, y, U'+', frame_colour, plate_colour);
        notice.put(width - 1, y, U'+', frame_colour, plate_colour);
    }
    for (int y = 1; y < height - 1; y++) {
        notice.put(0, y, U'|', frame_colour, plate_colour);
        notice.put(width - 1, y, U'|', frame_colour, plate_colour);
    }
    auto centred = [&](int y, const std::string &text, Rgb colour) {
        int x = (width - static_cast<int>(text.size())) / 2;
        for (size_t i = 0; i < text.size(); i++) notice.put(x + static_cast<int>(i), y, text[i], colour, plate_colour);
    };
    centred(1, title, Rgb{255, 255, 0});
    centred(2, hint, Rgb{255, 255, 255});
    return notice;
}

Box Pause::followedBox() {
    // The cells the followed object's box covers on the screen: the player's figure, in most games.
    const Object *p_followed = WorldManager::getInstance().getViewFollowing();
    if (!p_followed) return Box();
    Box box = getWorldBox(p_followed);
    Vector corner = worldToView(box.getCorner());
    float left = std::floor(corner.getX() + 0.5f), top = std::floor(corner.getY() + 0.5f);
    float right = std::ceil(corner.getX() + box.getHorizontal() - 0.5f);
    float bottom = std::ceil(corner.getY() + box.getVertical() - 0.5f);
    return Box(Vector(left, top), right - left + 1, bottom - top + 1);
}

Vector Pause::noticePlace(const Console &screen, int width, int height, Box keep_clear) {
    const int screen_width = screen.getWidth(), screen_height = screen.getHeight();
    // The notice's first text row on the middle row, as the notice without a plate stood.
    const int middle_x = (screen_width - width) / 2, middle_y = screen_height / 2 - 1;
    if (width <= 0 || height <= 0 || width > screen_width || height > screen_height)
        return Vector(static_cast<float>(middle_x), static_cast<float>(middle_y));
    // The cells no place may cover, found once.
    std::vector<int> blocked(static_cast<size_t>(screen_width) * screen_height);
    auto is_text = [](char32_t ch) {
        return (ch >= U'0' && ch <= U'9') || (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z');
    };
    auto kept = [&](int x, int y) {
        float kx = keep_clear.getCorner().getX(), ky = keep_clear.getCorner().getY();
        return keep_clear.getHorizontal() > 0 && x >= kx && x < kx + keep_clear.getHorizontal() && y >= ky &&
               y < ky + keep_clear.getVertical();
    };
    for (int y = 0; y < screen_height; y++) {
        for (int x = 0; x < screen_width; x++)
            blocked[static_cast<size_t>(y) * screen_width + x] = is_text(screen.at(x, y).ch) || kept(x, y);
    }
    auto free_at = [&](int px, int py) {
        for (int y = py; y < py + height; y++) {
            for (int x = px; x < px + width; x++) {
                if (blocked[static_cast<size_t>(y) * screen_width + x]) return false;
            }
        }
        return true;
    };
    // Nearest the middle first; a column costs half a row, as a cell is about twice as tall as wide.
    long best = -1;
    Vector best_place(static_cast<float>(middle_x), static_cast<float>(middle_y));
    for (int py = 0; py + height <= screen_height; py++) {
        for (int px = 0; px + width <= screen_width; px++) {
            long dx = px - middle_x, dy = py - middle_y;
            long cost = dx * dx + 4 * dy * dy;
            if (best >= 0 && cost >= best) continue;
            if (!free_at(px, py)) continue;
            best = cost;
            best_place = Vector(static_cast<float>(px), static_cast<float>(py));
        }
    }
    return best_place;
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
