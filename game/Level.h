#pragma once

#include "Cell.h"

#include <zk/Box.h>

// Columns and rows of the maze.
const int LEVEL_SIZE = 8;
// The world's columns and rows from one cell of the maze to the next.
const int LEVEL_CELL_WIDTH = 10;
const int LEVEL_CELL_HEIGHT = 5;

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

    // Whether the maze's cell at column x, row y holds no wall (false outside the maze).
    static bool isOpen(int x, int y);
    // The maze cell that holds the world position where (its column and row may lie outside the maze).
    static void cellAt(zk::Vector where, int &x, int &y);
    // The middle of the open room of the maze cell at column x, row y: a saucer standing there
    // touches none of the walls around it and stays inside the world.
    static zk::Vector roomMiddle(int x, int y);

  private:
    Level(const Level &) = delete;
    Level &operator=(const Level &) = delete;

    zk::Box area;
    Cell *cells[LEVEL_SIZE][LEVEL_SIZE];
};
