#pragma once

#include "Manager.h"
#include "Random.h"

#include <csignal>  // std::sig_atomic_t
#include <string>

namespace zk {

class Clock;
class LoopTimer;

// While a game waits for input (GameManager::setWaitForInput), the longest time between steps.
const int WAIT_STEP_MS = 500;

// Engine version written in the start-up banner.
const float ZK_VERSION = 4.15f;

// Termination-signal handler for games to install. It only asks the game loop to end (a signal
// handler may not safely log or shut managers down); the loop then logs the signal, returns, and
// the game shuts down as usual. getStopSignal tells which signal ended the run.
void doShutDown(int sig);

// Whether doShutDown has recorded a signal that the game loop has not yet acted on. Anything that
// waits (a sleep, a pause, a connect) checks it so that a stop is never held up.
bool stopPending();

// Starts and stops every manager in a fixed order and runs the fixed-rate game loop.
class GameManager : public Manager {
  public:
    static GameManager &getInstance();

    // Reads the configuration, starts the log and every other manager. Returns 0 (also when already
    // started), or -1 when a manager failed to start.
    int startUp() override;
    // Stops every manager in reverse order, the log last.
    void shutDown() override;
    // Runs one step per frame time until the game is over.
    void run();

    // Only "zk-step" is delivered by the game manager.
    bool isValid(std::string event_type) const override;

    void setGameOver(bool new_game_over = true);
    // For a turn-based game: while on, the loop runs a step only when the player did something (a
    // key, typed text, the mouse, a resize, the window closing) and sleeps on the input device in
    // between, using next to no processor time. Frames are still shown: the step after the input
    // shows what the game drew for it, and one step runs at least every WAIT_STEP_MS milliseconds
    // (so step events, the network and timers go on, slowly). A signal still ends the loop at once.
    void setWaitForInput(bool new_wait_for_input = true);
    bool getWaitForInput() const;
    bool getGameOver() const;
    // Target duration of one step, in milliseconds.
    int getFrameTime() const;
    // The number of the step being executed (0 for the first).
    int getStepCount() const;
    // The signal that ended the last run through doShutDown, or 0.
    int getStopSignal() const;
    // What a game's main returns after shutDown: the stop signal, else 1 when the screen text the
    // run was asked for ("ZELKOR_SCREEN") could not be written, else 0.
    int getExitStatus() const;
    // After a failed startUp, why, in words for the person starting the game ("the recording
    // (ZELKOR_RECORD) ... could not be used").
    const std::string &getStartProblem() const;
    // The engine's own random generator (shake, particles, precipitation; games may draw from it
    // too), seeded from random_seed at start-up: the same numbers on every platform, so a recording
    // replays to the same screens anywhere.
    Random &getRandom();

  private:
    GameManager();
    GameManager(const GameManager &) = delete;
    GameManager &operator=(const GameManager &) = delete;

    int startRecorderAndManagers();
    int startManagers();
    void seedRandom();
    void pollNetwork(Clock &game_clock, const LoopTimer &timer) const;
    bool stopRequested();

    bool game_over;
    bool wait_for_input;
    int frame_time;
    int step_count;
    int stop_signal;
    std::string start_problem;
    bool screen_file_failed;
    Random random;
};

}  // namespace zk

#ifdef ZK_INSTALLED_DATA_DIR
#include "FontLookup.h"

namespace zk {

// The CMake package defines ZK_INSTALLED_DATA_DIR as the data folder of the install a game is
// built against, wherever that install was put; every game includes this header, so the engine
// learns the folder before main runs.
inline const int installed_data_folder_noted = noteInstalledDataFolder(ZK_INSTALLED_DATA_DIR);

}  // namespace zk
#endif
