#include "Wall.h"

#include "FigureBox.h"

#include <zk/Sprite.h>

Wall::Wall() {
    setSprite("wall");
    setType("Wall");
    // The cells the wall shows, exactly: the sprite's even width would otherwise put its box half a
    // cell left of its picture, keeping the hero out of the blank column left of a wall.
    if (const zk::Sprite *p_sprite = getAnimation().getSprite()) setBox(figureBox(*p_sprite, 0));
}
