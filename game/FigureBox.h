#pragma once

#include <zk/Box.h>
#include <zk/Sprite.h>

// The box of the cells a sprite's picture covers when its object stands on whole cells: the
// columns and rows holding a character other than the transparent one in some frame, placed as the
// engine draws the sprite (an even side puts its extra half cell right of, or below, the position).
// Boxes that touch collide, so inset (a fraction of a cell) pulls each side in: a figure inset by a
// little fits a gap exactly its size, flush against the pictures on both sides.
zk::Box figureBox(const zk::Sprite &sprite, float inset);
