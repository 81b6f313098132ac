#include "Precipitation.h"

#include "DisplayManager.h"
#include "EventStep.h"
#include "GameManager.h"
#include "LogManager.h"
#include "WorldManager.h"

#include <cmath>  // std::fabs

namespace zk {

namespace {

// A random number mod n, or 0 when n leaves nothing to choose from (a zero-sized world or cell).
int randomBelow(int n) {
    if (n <= 0) return 0;
    return GameManager::getInstance().getRandom().getInt() % n;
}

// A float extent as a whole number of cells, 0 when it is not a usable positive size.
int wholeCells(float extent) {
    if (!(extent >= 1) || extent > 1e9f) return 0;
    return static_cast<int>(extent);
}

// Moves p by a random number of pixels inside its cell. Without a cell size (display not started,
// or a zero-sized grid) the position is kept as it is rather than divided by zero.
Vector jitterWithinCell(Vector p) {
    int cell_height = wholeCells(charHeight());
    int cell_width = wholeCells(charWidth());
    if (cell_height == 0 || cell_width == 0) return p;
    Vector pixels = spacesToPixels(p);
    int dy = randomBelow(cell_height);
    int dx = randomBelow(cell_width);
    pixels.setXY(pixels.getX() + dx, pixels.getY() + dy);
    return pixelsToSpaces(pixels);
}

}  // namespace

Precipitation::Precipitation(float size, int init_direction, unsigned char opacity, unsigned char r,
                             unsigned char g, unsigned char b)
    : Particle(size, 0, opacity, r, g, b), reference_velocity(0, 0) {
    setType("Precipitation");
    direction = init_direction;
    wobble = false;

    Box boundary = WorldManager::getInstance().getBoundary();
    int world_width = wholeCells(boundary.getHorizontal());
    int world_height = wholeCells(boundary.getVertical());
    int y = randomBelow(world_height);
    int x = randomBelow(world_width);
    x += randomBelow(10);
    setPosition(jitterWithinCell(Vector(static_cast<float>(x), static_cast<float>(y))));
}

void Precipitation::setWobble(bool new_wobble) { wobble = new_wobble; }

bool Precipitation::getWobble() const { return wobble; }

int Precipitation::eventHandler(const Event *p_event) {
    if (!p_event) return 0;
    if (p_event->getType() == STEP_EVENT) {
        // Precipitation never ages, so the particle's own step handling is skipped.
        if (wobble) jitterVelocity();
        return 0;
    }
    if (p_event->getType() == OUT_EVENT) return reenter();
    return Object::eventHandler(p_event);
}

void Precipitation::jitterVelocity() {
    if (!reference_velocity) reference_velocity = getVelocity();
    float m = reference_velocity.getMagnitude();
    Vector old_v = getVelocity();
    // Four draws in a fixed order: y first, then x.
    int ra = GameManager::getInstance().getRandom().getInt() % 100;
    int rb = GameManager::getInstance().getRandom().getInt() % 100;
    float new_y = old_v.getY() + ra / 1000.0f - rb / 1000.0f;
    int rc = GameManager::getInstance().getRandom().getInt() % 100;
    int rd = GameManager::getInstance().getRandom().getInt() % 100;
    float new_x = old_v.getX() + rc / 1000.0f - rd / 1000.0f;
    if (m > 0) {
        if (std::fabs(new_x - reference_velocity.getX()) / m > 0.25f) new_x = old_v.getX();
        if (std::fabs(new_y - reference_velocity.getY()) / m > 0.25f) new_y = old_v.getY();
    }
    setVelocity(Vector(new_x, new_y));
}

int Precipitation::reenter() {
    Box boundary = WorldManager::getInstance().getBoundary();
    int world_width = wholeCells(boundary.getHorizontal());
    int world_height = wholeCells(boundary.getVertical());
    int x = 0, y = 0;
    switch (direction) {
        case DIR_UP:
            x = randomBelow(world_width);
            y = world_height + randomBelow(5);
            break;
        case DIR_DOWN:
            x = randomBelow(world_width);
            y = -randomBelow(5);
            break;
        case DIR_LEFT:
            x = world_width + randomBelow(5);
            y = randomBelow(world_height);
            break;
        case DIR_RIGHT:
            x = -randomBelow(5);
            y = randomBelow(world_height);
            break;
        default:
            LogManager::getInstance().writeLog(
                1, "Precipitation::eventHandler(): warning! Direction %d not supported.", direction);
            return -1;
    }
    setPosition(jitterWithinCell(Vector(static_cast<float>(x), static_cast<float>(y))));
    return 1;
}

}  // namespace zk
