#include "FigureBox.h"

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::floor
#include <string>

zk::Box figureBox(const zk::Sprite &sprite, float inset) {
    int width = sprite.getWidth(), height = sprite.getHeight();
    int left = width, right = -1, top = height, bottom = -1;
    for (int f = 0; f < sprite.getFrameCount(); f++) {
        const std::u32string codes = sprite.getFrame(f).getCodes();
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                size_t i = static_cast<size_t>(y * width + x);
                if (i >= codes.size() || (sprite.getTransparency() && codes[i] == sprite.getTransparency())) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) left = 0, right = width - 1, top = 0, bottom = height - 1;
    // The picture's first column stands floor((width - 1) / 2) cells left of the position, and a
    // cell reaches half a cell either side of its centre.
    float first_x = -std::floor((width - 1) / 2.0f) + left - 0.5f;
    float first_y = -std::floor((height - 1) / 2.0f) + top - 0.5f;
    return zk::Box(zk::Vector(first_x + inset, first_y + inset), right - left + 1 - 2 * inset,
                   bottom - top + 1 - 2 * inset);
}
