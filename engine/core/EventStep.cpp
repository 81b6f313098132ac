/*
 * Carries a step number, stored as given; both constructors end in the one that sets the type.
 */
#include "EventStep.h"

namespace zk {

EventStep::EventStep() : EventStep(0) {}

EventStep::EventStep(int init_step_count) : step_count(init_step_count) { setType(STEP_EVENT); }

int EventStep::getStepCount() const { return step_count; }

void EventStep::setStepCount(int new_step_count) { step_count = new_step_count; }

}  // namespace zk
