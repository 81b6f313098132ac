#pragma once

#include <string>

namespace zk {

// The leading decimal number of text, read as atoi reads it (leading blanks, an optional sign,
// digits up to the first other character; no digits give 0), but clamped to the int range so that
// an enormous number in a file is a large value rather than undefined behaviour.
int leadingInt(const std::string &text);

}  // namespace zk
