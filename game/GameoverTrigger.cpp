/*
 * Turns the hero's touch of the objective into a won game, while collisions with anything else,
 * such as a saucer, change nothing.
 */
#include "GameoverTrigger.h"

#include "GameOver.h"
#include "Hero.h"

#include <zk/WorldManager.h>

GameoverTrigger::GameoverTrigger() { setSprite("end"); }

int GameoverTrigger::eventHandler(const zk::Event *p_event) {
    if (p_event->getType() == zk::COLLISION_EVENT) {
        handleCollision(static_cast<const zk::EventCollision *>(p_event));
        return 1;
    }
    return 0;
}

void GameoverTrigger::handleCollision(const zk::EventCollision *p_collision_event) {
    zk::Object *p_o1 = p_collision_event->getObject1();
    zk::Object *p_o2 = p_collision_event->getObject2();
    // The hero may be either party: when object 1 is not it, object 2 is taken unchecked, and the
    // next line rejects null or another type.
    zk::Object *p_hero = (p_o1 && p_o1->getType() == "Hero") ? p_o1 : p_o2;
    if (!p_hero || p_hero->getType() != "Hero") return;
    // The game is won: the hero stays on the objective but no longer walks or fights.
    if (Hero *p_h = dynamic_cast<Hero *>(p_hero)) p_h->finish();
    // When this screen is deleted, its destructor has GameStart clear the game away.
    new GameOver(true);
    zk::WorldManager::getInstance().markForDelete(this);
}
