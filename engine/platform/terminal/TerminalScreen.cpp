/*
 * Runs the game's picture in a terminal by tying together a session, a display and an input
 * source. Opening enters the session first, since the display writes to the descriptor the session
 * provides. Each presented frame first picks up the resize and redraw flags that the session's
 * signal handlers set.
 */
#include "TerminalScreen.h"

#include "Config.h"
#include "LogManager.h"
#include "TerminalDisplay.h"
#include "TerminalKeyboard.h"
#include "TerminalSession.h"

#include <unistd.h>  // STDIN_FILENO, STDOUT_FILENO

namespace zk {

TerminalScreen::TerminalScreen() = default;

TerminalScreen::~TerminalScreen() { close(); }

int TerminalScreen::open(const DisplayGeometry &geometry, Rgb background, std::string &problem) {
    (void)background;
    LogManager &log = LogManager::getInstance();
    // A session still active would make enter() fail, so reopening starts by leaving the old one.
    close();
    grid = geometry;
    if (!grid.usable(problem)) return -1;
    p_session = std::make_unique<TerminalSession>();
    // Reports written to the standard error stream (a crash's, an audio library's) are kept in the log.
    log.flush();
    if (p_session->enter(STDIN_FILENO, STDOUT_FILENO, log.getFileDescriptor(), log.getFileName()) != 0) {
        log.writeLog(
            "DisplayManager::startUp(): Error! display_backend terminal needs a terminal on standard "
            "output.");
        problem = "display_backend terminal needs a terminal on standard output";
        close();
        return -1;
    }
    // Until the terminal tells its size, it is taken to fit the grid.
    int cols = geometry.horizontal_chars;
    int rows = geometry.vertical_chars;
    p_session->getSize(cols, rows);
    p_display = std::make_unique<TerminalDisplay>(p_session->getOutput(),
                                                  TerminalDisplay::colorModeFromEnvironment(), cols, rows);
    log.writeLog(1, "DisplayManager::startUp(): drawing in a terminal of %d x %d cells.", cols, rows);
    return 0;
}

void TerminalScreen::close() {
    // The display goes first because leave() may close the descriptor it was given.
    p_display.reset();
    if (p_session) p_session->leave();
    p_session.reset();
}

std::unique_ptr<InputSource> TerminalScreen::makeInput() {
    if (!p_display) return nullptr;
    // The input keeps a reference to the display, so it must not be read after close().
    return std::make_unique<TerminalKeyboard>(STDIN_FILENO, Config::getInstance().getKeyReleaseTime(),
                                              *p_display, grid);
}

void TerminalScreen::present(const Console &frame) {
    if (!p_display) return;
    int cols = 0, rows = 0;
    // takeResize() clears the flag, so if getSize() then fails, the old size stays until the next
    // resize.
    if (p_session->takeResize() && p_session->getSize(cols, rows)) p_display->setTerminalSize(cols, rows);
    if (p_session->takeRedraw()) p_display->invalidate();
    p_display->present(frame);
}

}  // namespace zk
