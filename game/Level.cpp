#include "Level.h"

#include <zk/WorldManager.h>

#include <algorithm>  // std::max
#include <cmath>      // std::floor

namespace {

// Row by row, top first: W wall, . empty, H the hero, T the end objective.
const char *const LAYOUT[LEVEL_SIZE] = {
    "H.WWWWWW",  //
    "W..WWW..",  //
    "WW..W..W",  //
    "WWW...WW",  //
    "WWWW.WWW",  //
    "WW...WWW",  //
    "W..W.WWW",  //
    "..WW...T",  //
};

}  // namespace

Level::Level() {
    area = zk::Box(zk::Vector(0, 0), 80, 40);
    zk::WorldManager::getInstance().setBoundary(area);

    // Built in row order, so the hero is the first object and the end objective the last.
    Cell *grid[LEVEL_SIZE][LEVEL_SIZE];
    for (int y = 0; y < LEVEL_SIZE; y++) {
        for (int x = 0; x < LEVEL_SIZE; x++) {
            char c = LAYOUT[y][x];
            grid[y][x] = new Cell(c == 'W', c == 'T', c == 'H');
        }
    }
    for (int x = 0; x < LEVEL_SIZE; x++) {
        for (int y = 0; y < LEVEL_SIZE; y++) {
            cells[x][y] = grid[y][x];
            cells[x][y]->setPosition(zk::Vector(x, y));
        }
    }
}

Level::~Level() {
    for (int x = 0; x < LEVEL_SIZE; x++) {
        for (int y = 0; y < LEVEL_SIZE; y++) delete cells[x][y];
    }
}

zk::Box Level::getArea() const { return area; }

Cell *Level::getCell(int x, int y) const {
    if (x < 0 || x >= LEVEL_SIZE || y < 0 || y >= LEVEL_SIZE) return nullptr;
    return cells[x][y];
}

bool Level::isOpen(int x, int y) {
    if (x < 0 || x >= LEVEL_SIZE || y < 0 || y >= LEVEL_SIZE) return false;
    return LAYOUT[y][x] != 'W';
}

void Level::cellAt(zk::Vector where, int &x, int &y) {
    // A cell's wall stands at (1, 1) from the cell's corner (10 x, 5 y) and covers 5 columns left and
    // 6 right of that, 2 rows up and down: the open room of a cell spans the same columns and rows.
    x = static_cast<int>(std::floor((where.getX() - 1 + LEVEL_CELL_WIDTH / 2 - 0.5f) / LEVEL_CELL_WIDTH));
    y = static_cast<int>(std::floor((where.getY() - 1 + LEVEL_CELL_HEIGHT / 2.0f) / LEVEL_CELL_HEIGHT));
}

zk::Vector Level::roomMiddle(int x, int y) {
    // The rooms of the first column reach past the world's left edge.
    float middle_x = std::max(LEVEL_CELL_WIDTH * x + 1.5f, 2.5f);
    return zk::Vector(middle_x, static_cast<float>(LEVEL_CELL_HEIGHT * y + 1));
}
