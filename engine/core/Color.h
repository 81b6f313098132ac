#pragma once

namespace zk {

// The engine's colours. CUSTOM and any other value draw in white; the fixed int type makes any int
// value a valid (if unsupported) colour.
enum Color : int {
    UNDEFINED_COLOR = -1,
    BLACK = 0,
    RED,
    GREEN,
    YELLOW,
    BLUE,
    MAGENTA,
    CYAN,
    WHITE,
    CUSTOM,
};

// The default colour of sprites and strings.
const Color COLOR_DEFAULT = WHITE;

// A colour as red, green and blue bytes.
struct Rgb {
    unsigned char r = 0, g = 0, b = 0;
    bool operator==(const Rgb &other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const Rgb &other) const { return !(*this == other); }
};

}  // namespace zk
