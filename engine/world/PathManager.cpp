/*
 * Shares the spare time of a game step among the pending path searches: each pass of cycle gives
 * every listed search one step, and a finished result goes at once to the owning object's event
 * handler. The list holds plain pointers that are never deleted here, and a handler may change it
 * while cycle is walking it. Apart from that, one counter of node memory serves all searches
 * together, so what one holds can get another's request refused.
 */
#include "PathManager.h"

#include "Clock.h"
#include "EventPath.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Object.h"
#include "PathFind.h"
#include "Recorder.h"

#include <algorithm>  // std::find, std::remove, std::max, std::min

namespace zk {

PathManager::PathManager()
    : min_cycle_time(0), cycle_expansions(0), node_memory(0), max_node_memory(DEFAULT_MAX_NODE_MEMORY) {
    setType("PathManager");
}

PathManager::~PathManager() {}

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
    // Whole-number division: a frame time of 33 gives 3, and one below 10 gives 0. This replaces a
    // value set earlier with setMinCycleTime; a repeated startUp returns above and leaves such a
    // value alone.
    min_cycle_time = GameManager::getInstance().getFrameTime() / 10;
    Manager::startUp();
    log.writeLog(5, "PathManager::startUp(): successfully started.");
    return 0;
}

void PathManager::shutDown() {
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "PathManager::shutDown(): successfully stopped.");
}

int PathManager::addPathFind(PathFind *p_path_find) {
    if (!p_path_find) return -1;
    if (std::find(path_finds.begin(), path_finds.end(), p_path_find) != path_finds.end()) return -1;
    path_finds.push_back(p_path_find);
    return 0;
}

int PathManager::removePathFind(PathFind *p_path_find) {
    if (!p_path_find) return -1;
    auto last = std::remove(path_finds.begin(), path_finds.end(), p_path_find);
    if (last == path_finds.end()) return -1;
    path_finds.erase(last, path_finds.end());
    return 0;
}

void PathManager::forgetObject(const Object *p_o) {
    if (!p_o) return;
    for (PathFind *p_path_find : path_finds) {
        if (p_path_find->getTarget() == p_o) p_path_find->setTarget(nullptr);
    }
    path_finds.erase(std::remove_if(path_finds.begin(), path_finds.end(),
                                    [p_o](PathFind *p) { return p->getObject() == p_o; }),
                     path_finds.end());
}

void PathManager::cycle(int path_time) {
    cycle_expansions = 0;
    if (path_finds.empty()) return;
    const int budget = std::max(min_cycle_time, path_time);
    Clock clock;
    auto elapsed = [&clock]() { return static_cast<int>(clock.split() / 1000); };
    // A replay runs as many search turns as the recorded step did, however long they take now.
    Recorder &recorder = Recorder::getInstance();
    // -1 marks a live run; from 0 up it is the number of turns to repeat, and a recorded 0 lets no
    // search run.
    const int replay_turns =
        recorder.isReplaying() ? recorder.getPathWork(GameManager::getInstance().getStepCount()) : -1;
    int turns = 0;
    // In a live run a new pass needs time in hand, while a pass already begun may use up the last
    // unit: with a budget of 3, an elapsed 3 starts no pass but does not cut one short, and 4
    // does. A replay ignores both the flag and the clock.
    auto spent = [&](bool reached) {
        if (replay_turns >= 0) return turns >= replay_turns;
        return reached ? elapsed() >= budget : elapsed() > budget;
    };

    while (!path_finds.empty()) {
        if (spent(true)) break;
        // The handler of a finished search removes and deletes it, so the list is read afresh at
        // every turn and the search is never touched after its event.
        for (size_t i = 0; i < path_finds.size(); i++) {
            // When the handler takes this search out, the next one slides into slot i and waits
            // for the following pass: if A of A, B, C finishes, C runs next.
            PathFind *p_path_find = path_finds[i];
            int status = p_path_find->cycleOnce();
            cycle_expansions++;
            turns++;
            if (status == PATH_FOUND || status == PATH_NOT_FOUND) {
                Object *p_o = p_path_find->getObject();
                if (p_o) {
                    EventPath event;
                    event.setStatus(status);
                    event.setPath(p_path_find->getPath());
                    p_o->eventHandler(&event);
                } else {
                    // Nobody to tell: the search would answer in every pass until the budget ran out.
                    LogManager::getInstance().writeLog(
                        "PathManager::cycle(): Error! search without object dropped.");
                    path_finds.erase(path_finds.begin() + static_cast<long>(i));
                }
            }
            if (spent(false)) break;
        }
    }
    recorder.recordPathWork(turns);
    if (replay_turns < 0 && elapsed() > budget) {
        LogManager::getInstance().writeLog(5, "PathManager::cycle(): cycle time %d exceeded.", budget);
    }
}

int PathManager::getMinCycleTime() const { return min_cycle_time; }

void PathManager::setMinCycleTime(int new_min_cycle_time) { min_cycle_time = new_min_cycle_time; }

long PathManager::getCycleExpansions() const { return cycle_expansions; }

int PathManager::reserveNodeMemory(std::size_t bytes) {
    // The first test keeps the subtraction from wrapping below zero, and subtracting instead of
    // adding keeps a sum from overflowing. With a ceiling of 100 and 90 held, 10 more is taken and
    // 11 is refused.
    if (bytes > max_node_memory || node_memory > max_node_memory - bytes) {
        LogManager::getInstance().writeLog(
            "PathManager::reserveNodeMemory(): Error! path node memory would pass its ceiling of %zu "
            "bytes (%zu held, %zu more asked). Search stopped.",
            max_node_memory, node_memory, bytes);
        return -1;
    }
    node_memory += bytes;
    return 0;
}

// Capped at what is held, so the unsigned counter stops at 0 instead of wrapping to a huge value
// that would refuse later requests.
void PathManager::releaseNodeMemory(std::size_t bytes) { node_memory -= std::min(bytes, node_memory); }

std::size_t PathManager::getNodeMemory() const { return node_memory; }

std::size_t PathManager::getMaxNodeMemory() const { return max_node_memory; }

void PathManager::setMaxNodeMemory(std::size_t new_max_node_memory) { max_node_memory = new_max_node_memory; }

BlockingCache &PathManager::getBlockingCache() { return blocking_cache; }

}  // namespace zk
