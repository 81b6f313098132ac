/*
 * Places a blade beside its origin and then lets events end it: a countdown on steps, or a hit on
 * an enemy, which marks both objects of the collision.
 */
#include "Sword.h"

#include "Explosion.h"

#include <zk/WorldManager.h>

Sword::Sword(zk::Vector origin, zk::Vector aim) {
    lifetime = 10;
    setType("Sword");
    setSprite("sword");
    setSolidness(zk::SOFT);
    registerInterest(zk::STEP_EVENT);
    // aim is this constructor's own copy, so scaling it leaves the caller's vector alone. Origin
    // (10, 8) with aim (0, -1) gives (10, 5).
    aim.scale(3);
    setPosition(origin + aim);
}

int Sword::eventHandler(const zk::Event *p_event) {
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

void Sword::handleStep() {
    // Tested before the decrement: ten steps take 10 down to 0 and the eleventh marks the blade.
    if (lifetime == 0) {
        zk::WorldManager::getInstance().markForDelete(this);
        return;
    }
    lifetime--;
}

void Sword::handleCollision(const zk::EventCollision *p_collision_event) {
    zk::Object *p_o1 = p_collision_event->getObject1();
    zk::Object *p_o2 = p_collision_event->getObject2();
    if (!p_o1 || !p_o2) return;
    if (p_o1->getType() == "Enemy" || p_o2->getType() == "Enemy") {
        new Explosion((p_o1->getType() == "Enemy" ? p_o1 : p_o2)->getPosition(), "explode");
        zk::WorldManager &world = zk::WorldManager::getInstance();
        world.markForDelete(p_o1);
        world.markForDelete(p_o2);
    }
}

int Sword::getLifetime() const { return lifetime; }
