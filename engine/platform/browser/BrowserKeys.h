#pragma once

#include "EventKeyboard.h"

#include <string>

namespace zk {

// The engine key of a browser key (KeyboardEvent.code, which names the key's place whatever the
// layout, as the window's key codes do): the same number the window gives for that key, named or
// not. UNDEFINED_KEY for a code with no key behind it.
int engineKeyOfBrowserCode(const std::string &code);

}  // namespace zk
