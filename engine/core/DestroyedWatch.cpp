/*
 * Keeps one process-wide record of destroyed handler addresses, governed by a count of open
 * watches. Addresses are only compared, so a dead pointer can be looked up without being followed.
 */
#include "DestroyedWatch.h"

#include <unordered_set>

namespace zk {

namespace {

int watch_depth = 0;

// Built on first use, so it is ready even for calls made during static initialisation.
std::unordered_set<const EventHandler *> &destroyed() {
    static std::unordered_set<const EventHandler *> handlers;
    return handlers;
}

}  // namespace

DestroyedWatch::DestroyedWatch() { watch_depth++; }

DestroyedWatch::~DestroyedWatch() {
    if (watch_depth > 0) watch_depth--;
    if (watch_depth == 0) destroyed().clear();
}

bool DestroyedWatch::wasDestroyed(const EventHandler *p_handler) const {
    return !destroyed().empty() && destroyed().count(p_handler) > 0;
}

bool DestroyedWatch::isOpen() { return watch_depth > 0; }

void DestroyedWatch::noteDestroyed(const EventHandler *p_handler) {
    if (p_handler && watch_depth > 0) destroyed().insert(p_handler);
}

void DestroyedWatch::noteCreated(const EventHandler *p_handler) {
    if (!destroyed().empty()) destroyed().erase(p_handler);
}

}  // namespace zk
