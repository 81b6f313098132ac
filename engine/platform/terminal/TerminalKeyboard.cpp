/*
 * Feeds the engine keys and mouse events from a terminal, leaving the reading to the base class.
 * Each read first takes the picture's current corner from the display.
 */
#include "TerminalKeyboard.h"

#include "LogManager.h"
#include "TerminalDisplay.h"
#include "TerminalSession.h"

#include <algorithm>  // std::max

namespace zk {

TerminalKeyboard::TerminalKeyboard(int fd, int release_ms, const TerminalDisplay &display,
                                   const DisplayGeometry &grid)
    : TerminalInput(fd, release_ms), display(display) {
    // The cast keeps fractions: 1000 pixels over 80 columns give 12.5 per cell. A zero column or
    // row count divides by 1 instead.
    setCellPixels(static_cast<float>(grid.horizontal_pixels) / std::max(1, grid.horizontal_chars),
                  static_cast<float>(grid.vertical_pixels) / std::max(1, grid.vertical_chars));
    LogManager::getInstance().writeLog(1,
                                       "InputManager::startUp(): reading keys and mouse from the terminal.");
}

int TerminalKeyboard::readDevice() {
    // The picture moves when the terminal is resized: mouse cells are counted from where it is now.
    setOrigin(display.getLeft(), display.getTop());
    if (TerminalInput::readDevice() == 0) return 0;
    LogManager::getInstance().writeLog(1,
                                       "InputManager::getInput(): Terminal input ended. Setting game over.");
    return -1;
}

// False when the byte is bound to no signal or no session is active.
bool TerminalKeyboard::takeSignalCharacter(unsigned char byte) { return TerminalSession::sendSignalOf(byte); }

}  // namespace zk
