#pragma once

#include <string>

namespace zk {

// Key/value matcher for "key:value," texts. When str is not empty it is parsed into the one
// process-wide table (whitespace removed, items split at commas, key and value at colons),
// replacing the previous table. Returns the value of the first key equal to find, or "".
std::string match(std::string str, std::string find);

}  // namespace zk
