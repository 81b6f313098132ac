/*
 * Keeps the single path manager and its minimum time slice, which is 0 until startUp derives it
 * from the game manager's frame time and which setMinCycleTime can replace afterwards.
 */
#include "PathManager.h"

#include "GameManager.h"
#include "LogManager.h"

namespace zk {

PathManager::PathManager() : min_cycle_time(0) { setType("PathManager"); }

PathManager &PathManager::getInstance() {
    static PathManager path_manager;
    return path_manager;
}

int PathManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("PathManager::startup(): already started.");
        return 0;
    }
    // A tenth of the frame time, cut to a whole number: 33 gives 3, and a frame time below 10
    // gives 0.
    min_cycle_time = GameManager::getInstance().getFrameTime() / 10;
    Manager::startUp();
    log.writeLog(5, "PathManager::startUp(): successfully started.");
    return 0;
}

void PathManager::shutDown() {
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "PathManager::shutDown(): successfully stopped.");
}

void PathManager::cycle(int) {
    // No searches can be pending yet: nothing adds them.
}

int PathManager::getMinCycleTime() const { return min_cycle_time; }

void PathManager::setMinCycleTime(int new_min_cycle_time) { min_cycle_time = new_min_cycle_time; }

}  // namespace zk
