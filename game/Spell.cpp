/*
 * Steps count down the projectile's life, and each collision blows up whichever of the two objects
 * is an enemy. A hit never marks the projectile itself, so here only the countdown ends it.
 */
#include "Spell.h"

#include "Explosion.h"

#include <zk/WorldManager.h>

Spell::Spell(zk::Vector origin) {
    lifetime = 30;
    registerInterest(zk::STEP_EVENT);
    // Refused by the world manager (collisions need no registration); kept for its log lines.
    registerInterest(zk::COLLISION_EVENT);
    setType("Spell");
    setSprite("spell");
    setPosition(origin + zk::Vector(3, 0));
    setSpeed(1);
    setSolidness(zk::SOFT);
}

int Spell::eventHandler(const zk::Event *p_event) {
    if (p_event->getType() == zk::STEP_EVENT) {
        handleStep();
        return 1;
    }
    if (p_event->getType() == zk::COLLISION_EVENT) {
        handleCollision(static_cast<const zk::EventCollision *>(p_event));
        return 1;
    }
    return 0;
}

void Spell::handleStep() {
    // The count drops before the test, so 30 reaches 0 on the 30th step event, and that one marks
    // the object.
    lifetime--;
    if (lifetime <= 0) zk::WorldManager::getInstance().markForDelete(this);
}

void Spell::handleCollision(const zk::EventCollision *p_collision_event) {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    zk::Object *p_o1 = p_collision_event->getObject1();
    zk::Object *p_o2 = p_collision_event->getObject2();
    // The enemy may be either object of the event, so both are tried, with nulls skipped before
    // getType is called.
    for (zk::Object *p_o : {p_o1, p_o2}) {
        if (!p_o || p_o->getType() != "Enemy") continue;
        new Explosion(p_o->getPosition(), "nuke");
        world.markForDelete(p_o);
    }
}

int Spell::getLifetime() const { return lifetime; }
