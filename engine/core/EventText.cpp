/*
 * Carries one code point, stored unchecked; each constructor sets the event type itself.
 */
#include "EventText.h"

namespace zk {

EventText::EventText() : code(0) { setType(TEXT_EVENT); }

EventText::EventText(char32_t new_code) : code(new_code) { setType(TEXT_EVENT); }

char32_t EventText::getCode() const { return code; }

void EventText::setCode(char32_t new_code) { code = new_code; }

}  // namespace zk
