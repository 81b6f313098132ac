#include "Level.h"

#include <zk/WorldManager.h>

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
