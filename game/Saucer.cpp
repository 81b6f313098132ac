#include "Saucer.h"

#include "FigureBox.h"
#include "Hero.h"
#include "Level.h"

#include <zk/DijkstraMap.h>
#include <zk/EventView.h>
#include <zk/GameManager.h>
#include <zk/GridMap.h>
#include <zk/LogManager.h>
#include <zk/ObjectList.h>
#include <zk/ObjectListIterator.h>
#include <zk/Sprite.h>
#include <zk/WorldManager.h>

#include <cmath>   // std::fabs
#include <cstdlib>  // std::abs
#include <vector>

namespace {

// How far off the line through two rooms' middles a saucer may be and still take the passage
// between them: well inside the half cell its box has to spare on each side.
const float ON_LINE = 0.01f;

// Distances in rooms from the hero's room, walking between open rooms side by side.
struct RoomDistances {
    RoomDistances(int hero_x, int hero_y) : rooms(LEVEL_SIZE, LEVEL_SIZE), distances(rooms, 0) {
        for (int y = 0; y < LEVEL_SIZE; y++) {
            for (int x = 0; x < LEVEL_SIZE; x++) rooms.setProperties(x, y, true, Level::isOpen(x, y));
        }
        distances.compute(hero_x, hero_y);
    }
    zk::GridMap rooms;
    zk::DijkstraMap distances;
};

}  // namespace

Saucer::Saucer() {
    setSprite("enemy");
    // The cells it shows when standing on whole cells (the middles of rooms), exactly.
    if (const zk::Sprite *p_sprite = getAnimation().getSprite()) setBox(figureBox(*p_sprite, 0));
    setType("Enemy");
    setVelocity(zk::Vector(-SPEED, 0));
    registerInterest(zk::STEP_EVENT);
    placeAtStart();
    wait_steps = zk::GameManager::getInstance().getRandom().getInt(0, MAX_WAIT_STEPS);
}

Saucer::~Saucer() {
    zk::EventView ev("Points", 10, true);
    zk::WorldManager::getInstance().onEvent(&ev);
}

int Saucer::eventHandler(const zk::Event *p_event) {
    if (p_event->getType() == zk::OUT_EVENT) {
        handleOut();
        return 1;
    }
    if (p_event->getType() == zk::COLLISION_EVENT) {
        handleCollision(static_cast<const zk::EventCollision *>(p_event));
        return 1;
    }
    if (p_event->getType() == zk::STEP_EVENT) {
        handleStep();
        return 1;
    }
    return 0;
}

void Saucer::handleStep() {
    if (Hero *p_hero = findHero()) {
        if (wait_steps > 0 && !isNear(*p_hero)) {
            wait_steps--;
            setVelocity(zk::Vector(0, 0));
            last_position = getPosition();
            return;
        }
        wait_steps = 0;
        chase(*p_hero);
    }
    if (getPosition() != last_position) {
        last_position = getPosition();
        still_steps = 0;
        return;
    }
    if (++still_steps < STUCK_STEPS) return;
    still_steps = 0;
    placeAtStart();
    last_position = getPosition();
}

void Saucer::chase(const Hero &hero) {
    zk::Vector here = getPosition();
    zk::Vector target = hero.getPosition();
    int hero_x, hero_y, room_x, room_y;
    Level::cellAt(target, hero_x, hero_y);
    Level::cellAt(here, room_x, room_y);
    if ((hero_x != room_x || hero_y != room_y) && Level::isOpen(hero_x, hero_y) && Level::isOpen(room_x, room_y)) {
        RoomDistances rooms(hero_x, hero_y);
        int next_x, next_y;
        if (rooms.distances.stepDownhill(room_x, room_y, next_x, next_y)) {
            // The passage to the next room is only as wide as the rooms: a saucer first lines up with
            // the middle of its own room, then crosses, so that it never catches a wall's corner.
            zk::Vector middle = Level::roomMiddle(room_x, room_y);
            target = Level::roomMiddle(next_x, next_y);
            if (next_x != room_x && std::fabs(here.getY() - middle.getY()) > ON_LINE)
                target = zk::Vector(here.getX(), middle.getY());
            if (next_y != room_y && std::fabs(here.getX() - middle.getX()) > ON_LINE)
                target = zk::Vector(middle.getX(), here.getY());
        }
    }
    zk::Vector to = target - here;
    float distance = to.getMagnitude();
    // The last bit of the way in one step, so that it stops on the middle of a room.
    if (distance > SPEED) to.scale(SPEED / distance);
    setVelocity(to);
}

bool Saucer::isNear(const Hero &hero) const {
    int hero_x, hero_y, room_x, room_y;
    Level::cellAt(hero.getPosition(), hero_x, hero_y);
    Level::cellAt(getPosition(), room_x, room_y);
    return std::abs(hero_x - room_x) + std::abs(hero_y - room_y) <= 1;
}

void Saucer::handleOut() {
    zk::Vector where = getPosition();
    placeAtStart();
    if (where.getX() < 0) new Saucer();
}

void Saucer::handleCollision(const zk::EventCollision *p_collision_event) {
    zk::Object *p_o1 = p_collision_event->getObject1();
    zk::Object *p_o2 = p_collision_event->getObject2();
    if (!p_o1 || !p_o2) return;
    if (p_o1->getType() == "Enemy" && p_o2->getType() == "Enemy") return;
    if (p_o1->getType() == "Arrow" || p_o2->getType() == "Arrow") new Saucer();
    if (p_o1->getType() == "Hero" || p_o2->getType() == "Hero") {
        zk::WorldManager &world = zk::WorldManager::getInstance();
        Hero *p_hero = dynamic_cast<Hero *>(p_o1->getType() == "Hero" ? p_o1 : p_o2);
        // A hero that has won is out of the fight: saucers pass it by.
        if (p_hero && p_hero->isFinished()) return;
        zk::EventView ev("Health", -1, true);
        world.onEvent(&ev);
        if (p_hero) {
            p_hero->reduceHealth();
            if (p_hero->getHealth() == 0) world.markForDelete(p_hero);
        }
        world.markForDelete(this);
    }
}

void Saucer::placeAtStart() {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    int w = static_cast<int>(world.getBoundary().getHorizontal());
    int h = static_cast<int>(world.getBoundary().getVertical());
    zk::Random &random = zk::GameManager::getInstance().getRandom();
    int r1 = random.getInt();
    int r2 = random.getInt();
    if (Hero *p_hero = findHero()) {
        if (placeInRoom(*p_hero, r1)) return;
    }
    placeAtRightEdge(w, h, r2);
}

bool Saucer::placeInRoom(const Hero &hero, int r) {
    int hero_x, hero_y;
    Level::cellAt(hero.getPosition(), hero_x, hero_y);
    if (!Level::isOpen(hero_x, hero_y)) return false;
    RoomDistances rooms(hero_x, hero_y);
    std::vector<zk::Vector> far_rooms;
    for (int y = 0; y < LEVEL_SIZE; y++) {
        for (int x = 0; x < LEVEL_SIZE; x++) {
            if (rooms.distances.getDistance(x, y) >= START_ROOMS_AWAY) far_rooms.push_back(Level::roomMiddle(x, y));
        }
    }
    zk::WorldManager &world = zk::WorldManager::getInstance();
    for (size_t i = 0; i < far_rooms.size(); i++) {
        zk::Vector spot = far_rooms[(static_cast<size_t>(r) + i) % far_rooms.size()];
        if (!world.getCollisions(this, spot).isEmpty()) continue;
        world.moveObject(this, spot);
        return true;
    }
    return false;
}

void Saucer::placeAtRightEdge(int w, int h, int r) {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    // The figure is 5 cells wide and 2 high: its middle stands 3 cells in from the right edge, on
    // a row from 4 down to the last one it fits.
    if (w <= 5 || h <= 5) {
        zk::LogManager::getInstance().writeLog("Saucer::placeAtStart(): Warning! boundary %dx%d too small.", w,
                                               h);
        world.moveObject(this, zk::Vector(3, 4));
        return;
    }
    zk::Vector spot(static_cast<float>(w - 3), static_cast<float>(r % (h - 5) + 4));
    // Left along the row to the first free spot; a row full from edge to edge leaves it at the edge.
    for (zk::Vector at = spot; at.getX() >= 3; at = at + zk::Vector(-1, 0)) {
        if (!world.getCollisions(this, at).isEmpty()) continue;
        world.moveObject(this, at);
        return;
    }
    setPosition(spot);
}

Hero *Saucer::findHero() {
    zk::ObjectList heroes = zk::WorldManager::getInstance().objectsOfType("Hero");
    zk::ObjectListIterator li(&heroes);
    for (li.first(); !li.isDone(); li.next()) {
        Hero *p_hero = dynamic_cast<Hero *>(li.currentObject());
        if (p_hero && !p_hero->isFinished()) return p_hero;
    }
    return nullptr;
}
