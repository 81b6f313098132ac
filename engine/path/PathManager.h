#pragma once

#include "Manager.h"

namespace zk {

// Runs pending path searches in the spare time at the end of each game-loop step.
class PathManager : public Manager {
  public:
    static PathManager &getInstance();

    // Takes its minimum time slice from the game manager's frame time. Returns 0.
    int startUp() override;
    void shutDown() override;

    // Runs the pending searches for at most path_time milliseconds (never less than the minimum).
    void cycle(int path_time);

    int getMinCycleTime() const;
    void setMinCycleTime(int new_min_cycle_time);

  private:
    PathManager();
    PathManager(const PathManager &) = delete;
    PathManager &operator=(const PathManager &) = delete;

    int min_cycle_time;
};

}  // namespace zk
