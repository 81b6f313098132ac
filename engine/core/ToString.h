#pragma once

#include <string>

namespace zk {

// Decimal form, as a standard output stream writes it ("-12").
std::string toString(int i);
// Stream form of a float with default settings: "2", "0.5", "0.333333", "1e+06".
std::string toString(float f);
// A one-character string; the character 0 gives "0".
std::string toString(char c);
// "true" or "false".
std::string toString(bool b);

}  // namespace zk
