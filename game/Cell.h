#pragma once

#include <zk/Object.h>
#include <zk/Vector.h>

// Most objects one cell can hold.
const int CELL_SLOTS = 5;

// One 10 x 5 block of the maze, holding at most one wall, the hero or the end objective.
class Cell {
  public:
    // Creates the cell's object: a wall, else the end objective, else the hero (followed by the
    // view, at (3, 1)), else nothing.
    Cell(bool is_wall, bool is_end, bool is_start);

    // Stores the grid coordinates and shifts the cell's objects by (10 * column, 5 * row).
    void setPosition(zk::Vector grid_pos);
    zk::Vector getPosition() const;
    bool isWall() const;
    // The object in slot i (0 to 4), or null.
    zk::Object *getObject(int i) const;

  private:
    zk::Object *objects[CELL_SLOTS];
    zk::Vector position;
    bool is_wall;
};
