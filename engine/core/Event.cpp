/*
 * Stores the type name as a string that derived events set in their constructors.
 */
#include "Event.h"

namespace zk {

Event::Event() : event_type(UNDEFINED_EVENT) {}

Event::~Event() {}

void Event::setType(std::string new_type) { event_type = new_type; }

std::string Event::getType() const { return event_type; }

}  // namespace zk
