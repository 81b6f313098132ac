#pragma once

#include <string>

namespace zk {

// Key/value matcher for "key:value," texts. When str is not empty it is parsed into the one
// process-wide table (whitespace removed, items split at commas, key and value at colons, then each
// "%" and two hex digits in a key or value read as the byte they name), replacing the previous table.
// Returns the value of the first key equal to find, or "".
std::string match(std::string str, std::string find);

// text as a value of a "key:value," text that match gives back unchanged: commas, colons and
// whitespace written as "%" and two hex digits ("Game Over" as "Game%20Over"), and a "%" too when
// two hex digits follow it. Text without such characters comes back as it is.
std::string escapeMatchValue(const std::string &text);

}  // namespace zk
