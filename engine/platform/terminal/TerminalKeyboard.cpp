#include "TerminalKeyboard.h"

#include "LogManager.h"
#include "TerminalDisplay.h"

#include <algorithm>  // std::max

namespace zk {

TerminalKeyboard::TerminalKeyboard(int fd, int release_ms, const TerminalDisplay &display,
                                   const DisplayGeometry &grid)
    : input(fd, release_ms), display(display) {
    input.setCellPixels(static_cast<float>(grid.horizontal_pixels) / std::max(1, grid.horizontal_chars),
                        static_cast<float>(grid.vertical_pixels) / std::max(1, grid.vertical_chars));
    LogManager::getInstance().writeLog(1, "InputManager::startUp(): reading keys and mouse from the terminal.");
}

int TerminalKeyboard::poll(const Sink &send) {
    input.setOrigin(display.getLeft(), display.getTop());
    if (input.poll(send) == 0) return 0;
    LogManager::getInstance().writeLog(1, "InputManager::getInput(): Terminal input ended. Setting game over.");
    return -1;
}

bool TerminalKeyboard::getPointer(Vector &view_pos) const { return input.getPointer(view_pos); }

int TerminalKeyboard::waitForKey(const std::function<bool()> &give_up, int held_key) {
    // The terminal reports no releases, so the held key's own auto-repeat is told by its pace.
    return input.waitForKey(give_up, static_cast<Keyboard::Key>(held_key));
}

TerminalInput *TerminalKeyboard::getTerminal() { return &input; }

}  // namespace zk
