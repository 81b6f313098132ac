#include "GameManager.h"

#include "EventStep.h"
#include "LogManager.h"

#include <csignal>  // std::sig_atomic_t

namespace zk {

namespace {

// Written only by the signal handler and read by the loop; a sig_atomic_t is all a handler may touch.
volatile std::sig_atomic_t pending_signal = 0;

}  // namespace

void doShutDown(int sig) { pending_signal = sig; }

bool stopPending() { return pending_signal != 0; }

// Unseeded, the generator starts as seed 1 does, as the C library's does.
GameManager::GameManager()
    : game_over(false),
      wait_for_input(false),
      frame_time(33),
      step_count(0),
      stop_signal(0),
      screen_file_failed(false),
      random(1) {
    setType("GameManager");
}

GameManager &GameManager::getInstance() {
    static GameManager game_manager;
    return game_manager;
}

bool GameManager::stopRequested() {
    if (pending_signal == 0) return false;
    stop_signal = pending_signal;
    pending_signal = 0;
    LogManager::getInstance().writeLog(1, "doShutDown(): Signal is %d.  Shutting down.", stop_signal);
    game_over = true;
    return true;
}

bool GameManager::isValid(std::string event_type) const { return event_type == STEP_EVENT; }

void GameManager::setGameOver(bool new_game_over) { game_over = new_game_over; }

bool GameManager::getGameOver() const { return game_over; }

void GameManager::setWaitForInput(bool new_wait_for_input) { wait_for_input = new_wait_for_input; }

bool GameManager::getWaitForInput() const { return wait_for_input; }

int GameManager::getFrameTime() const { return frame_time; }

int GameManager::getStepCount() const { return step_count; }

Random &GameManager::getRandom() { return random; }

int GameManager::getStopSignal() const { return stop_signal; }

int GameManager::getExitStatus() const {
    if (stop_signal != 0) return stop_signal;
    // A run asked to leave its screen text behind (a replay, typically) that could not do so did
    // not do its job.
    return screen_file_failed ? 1 : 0;
}

const std::string &GameManager::getStartProblem() const { return start_problem; }

}  // namespace zk
