#pragma once

namespace zk {

// Where a drawn string sits relative to its position. Any other value behaves as LEFT_JUSTIFIED.
enum Justification : int {
    LEFT_JUSTIFIED = 0,
    CENTER_JUSTIFIED = 1,
    RIGHT_JUSTIFIED = 2,
};

}  // namespace zk
