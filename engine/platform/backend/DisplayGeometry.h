#pragma once

#include <string>

namespace zk {

// The grid a display shows: its cells and the pixels they stand for.
struct DisplayGeometry {
    int horizontal_chars = 0;
    int vertical_chars = 0;
    int horizontal_pixels = 0;
    int vertical_pixels = 0;

    float cellWidth() const { return static_cast<float>(horizontal_pixels) / horizontal_chars; }
    float cellHeight() const { return static_cast<float>(vertical_pixels) / vertical_chars; }
    // Whether cells have a size (a zero-sized grid would make every cell size a division by zero).
    // Logs and sets problem when not.
    bool usable(std::string &problem) const;
};

}  // namespace zk
