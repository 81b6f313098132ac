#pragma once

#include "BlockingCache.h"
#include "Manager.h"

#include <cstddef>  // std::size_t
#include <vector>

namespace zk {

class Object;
class PathFind;

// Runs pending path searches in the spare time at the end of each game-loop step, one node of each
// search per pass, and tells each object the result of its search with an EventPath.
class PathManager : public Manager {
  public:
    // The default ceiling on the node memory of all searches together, in bytes.
    static constexpr std::size_t DEFAULT_MAX_NODE_MEMORY = std::size_t(64) << 20;

    static PathManager &getInstance();
    ~PathManager() override;

    // Takes its minimum time slice from the game manager's frame time. Returns 0 (also when
    // already started).
    int startUp() override;
    // Stops the manager; pending searches stay listed (their objects own them).
    void shutDown() override;

    // Adds a search to run. Returns 0, or -1 for a null pointer or one already listed.
    int addPathFind(PathFind *p_path_find);
    // Stops running a search, without deleting it. Returns 0, or -1 for a null pointer or one not
    // listed.
    int removePathFind(PathFind *p_path_find);
    // Forgets an object that is going away: its searches leave the list (not deleted: they are not
    // the manager's), and searches aiming at it head for where it was instead.
    void forgetObject(const Object *p_o);

    // Runs the searches for path_time milliseconds, or min_cycle_time if that is longer, sending
    // each object an EventPath when its search ends.
    void cycle(int path_time);

    // The least time, in milliseconds, that cycle spends while searches are pending.
    int getMinCycleTime() const;
    void setMinCycleTime(int new_min_cycle_time);

    // How many search steps (node expansions, one cycleOnce each) the latest cycle ran: the path
    // work of one game step.
    long getCycleExpansions() const;

    // Takes bytes of node memory for a search. Returns 0, or -1 with a log line when that would pass
    // the ceiling (nothing taken then).
    int reserveNodeMemory(std::size_t bytes);
    // Gives back node memory taken with reserveNodeMemory.
    void releaseNodeMemory(std::size_t bytes);
    // Node memory held by all searches, in bytes.
    std::size_t getNodeMemory() const;
    // The ceiling on getNodeMemory, in bytes; searches that would pass it fail. Lowering it below
    // what is held fails only the searches that ask for more.
    std::size_t getMaxNodeMemory() const;
    void setMaxNodeMemory(std::size_t new_max_node_memory);

    // The blocking of the world's cells that searches share while the world stands still.
    BlockingCache &getBlockingCache();

  private:
    PathManager();
    PathManager(const PathManager &) = delete;
    PathManager &operator=(const PathManager &) = delete;

    std::vector<PathFind *> path_finds;
    int min_cycle_time;
    long cycle_expansions;
    std::size_t node_memory;
    std::size_t max_node_memory;
    BlockingCache blocking_cache;
};

}  // namespace zk
