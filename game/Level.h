#pragma once

#include "Cell.h"

#include <zk/Box.h>

// Columns and rows of the maze.
const int LEVEL_SIZE = 8;

// The maze of one game: sets the world boundary to 80 x 40 and builds its 8 x 8 cells. The
// objects belong to the world and stay when the level goes.
class Level {
  public:
    Level();
    ~Level();

    // The world boundary the level set.
    zk::Box getArea() const;
    // The cell at column x, row y (0 to 7 each), or null.
    Cell *getCell(int x, int y) const;

  private:
    Level(const Level &) = delete;
    Level &operator=(const Level &) = delete;

    zk::Box area;
    Cell *cells[LEVEL_SIZE][LEVEL_SIZE];
};
