#include "ToString.h"

#include <sstream>

namespace zk {

std::string toString(int i) {
    std::ostringstream ss;
    ss << i;
    return ss.str();
}

std::string toString(float f) {
    std::ostringstream ss;
    ss << f;
    return ss.str();
}

std::string toString(char c) {
    // A NUL would vanish from C strings and log lines; it prints as the digit instead.
    if (c == 0) return "0";
    return std::string(1, c);
}

std::string toString(bool b) { return b ? "true" : "false"; }

}  // namespace zk
