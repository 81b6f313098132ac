#pragma once

namespace zk {

// The engine's colours. CUSTOM and any other value draw in white.
enum Color {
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

}  // namespace zk
