/*
 * Creates at most one object for a maze block, which setPosition then shifts to the block's place
 * in the world.
 */
#include "Cell.h"

#include "GameoverTrigger.h"
#include "Hero.h"
#include "Level.h"
#include "Wall.h"

#include <zk/WorldManager.h>

Cell::Cell(bool is_wall, bool is_end, bool is_start) {
    for (int i = 0; i < CELL_SLOTS; i++) objects[i] = nullptr;
    position = zk::Vector(0, 0);
    this->is_wall = is_wall;
    if (is_wall) {
        objects[0] = new Wall();
    } else if (is_end) {
        objects[0] = new GameoverTrigger();
    } else if (is_start) {
        objects[0] = new Hero();
        zk::WorldManager::getInstance().setViewFollowing(objects[0]);
        objects[0]->setPosition(zk::Vector(3, 1));
    }
}

void Cell::setPosition(zk::Vector grid_pos) {
    position = grid_pos;
    // Added to where each object already stands, so a second call would shift it again: the hero
    // at (3, 1) in grid cell (2, 3) goes to (23, 16).
    zk::Vector offset(LEVEL_CELL_WIDTH * grid_pos.getX(), LEVEL_CELL_HEIGHT * grid_pos.getY());
    // Stops at the first null, so slots must be filled from 0 without gaps.
    for (int i = 0; i < CELL_SLOTS && objects[i]; i++)
        objects[i]->setPosition(objects[i]->getPosition() + offset);
}

zk::Vector Cell::getPosition() const { return position; }

bool Cell::isWall() const { return is_wall; }

zk::Object *Cell::getObject(int i) const { return (i >= 0 && i < CELL_SLOTS) ? objects[i] : nullptr; }
