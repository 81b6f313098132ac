#include "Arrow.h"

#include "Explosion.h"

#include <zk/ObjectList.h>
#include <zk/ObjectListIterator.h>
#include <zk/WorldManager.h>

Arrow::Arrow(zk::Vector origin) {
    lifetime = 30;
    setSprite("arrow");
    setType("Arrow");
    // Refused by the world manager (collisions need no registration); kept for its log lines.
    registerInterest(zk::COLLISION_EVENT);
    setPosition(origin + zk::Vector(3, 0));
    setSpeed(1);
    // Made inside a wall (the hero shooting while pressed against one), the arrow hits that wall at
    // once: a move would never report a wall it is already in.
    zk::ObjectList in_way = zk::WorldManager::getInstance().getCollisions(this, getPosition());
    zk::ObjectListIterator li(&in_way);
    for (li.first(); !li.isDone(); li.next()) {
        if (li.currentObject()->getType() != "Wall") continue;
        new Explosion(getPosition(), "explode");
        zk::WorldManager::getInstance().markForDelete(this);
        break;
    }
}

int Arrow::eventHandler(const zk::Event *p_event) {
    if (p_event->getType() == zk::OUT_EVENT) {
        zk::WorldManager::getInstance().markForDelete(this);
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

void Arrow::handleCollision(const zk::EventCollision *p_collision_event) {
    zk::Object *p_o1 = p_collision_event->getObject1();
    zk::Object *p_o2 = p_collision_event->getObject2();
    if (!p_o1 || !p_o2) return;
    zk::WorldManager &world = zk::WorldManager::getInstance();
    if (p_o1->getType() == "Enemy" || p_o2->getType() == "Enemy") {
        new Explosion((p_o1->getType() == "Enemy" ? p_o1 : p_o2)->getPosition(), "explode");
        world.markForDelete(p_o1);
        world.markForDelete(p_o2);
    }
    // Each such collision adds one more registration, so an arrow pressed against a wall counts
    // down faster and faster.
    if (p_o1->getType() != "Arrow" || p_o2->getType() != "Arrow") registerInterest(zk::STEP_EVENT);
}

void Arrow::handleStep() {
    if (lifetime == 0) {
        zk::WorldManager::getInstance().markForDelete(this);
        return;
    }
    lifetime--;
}

int Arrow::getLifetime() const { return lifetime; }
