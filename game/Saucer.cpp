#include "Saucer.h"

#include "Hero.h"

#include <zk/EventView.h>
#include <zk/GameManager.h>
#include <zk/LogManager.h>
#include <zk/ObjectList.h>
#include <zk/WorldManager.h>

Saucer::Saucer() {
    setSprite("enemy");
    setType("Enemy");
    setVelocity(zk::Vector(-0.25f, 0));
    registerInterest(zk::STEP_EVENT);
    placeAtStart();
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

void Saucer::handleOut() {
    if (getPosition().getX() >= 0) return;
    placeAtStart();
    new Saucer();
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
    // A world too small for the usual spread still gets its saucers, just without the spread.
    if (w <= 0 || h <= 4)
        zk::LogManager::getInstance().writeLog("Saucer::placeAtStart(): Warning! boundary %dx%d too small.",
                                               w, h);
    zk::Vector temp_pos(w + (w > 0 ? r1 % w : 0) + 3, (h > 4 ? r2 % (h - 4) : 0) + 4);
    zk::ObjectList collision_list = world.getCollisions(this, temp_pos);
    while (!collision_list.isEmpty()) {
        temp_pos = temp_pos + zk::Vector(1, 0);
        collision_list = world.getCollisions(this, temp_pos);
    }
    world.moveObject(this, temp_pos);
}
