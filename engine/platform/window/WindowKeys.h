#pragma once

namespace zk {

// The engine key of a window key code. Codes the engine does not name become code + 97: the numbers
// they always had, which recordings hold.
int engineKeyOf(int window_code);

}  // namespace zk
