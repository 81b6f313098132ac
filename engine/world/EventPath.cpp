/*
 * Carries a search's status and route as a path event; the setters are independent, so callers
 * keep both consistent.
 */
#include "EventPath.h"

#include "PathFind.h"

namespace zk {

EventPath::EventPath() : status(PATH_NOT_FOUND) { setType(PATH_EVENT); }

int EventPath::getStatus() const { return status; }

void EventPath::setStatus(int new_status) { status = new_status; }

Path EventPath::getPath() const { return path; }

void EventPath::setPath(Path new_path) { path = new_path; }

}  // namespace zk
