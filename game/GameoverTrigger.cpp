#include "GameoverTrigger.h"

#include "GameOver.h"
#include "WorldManager.h"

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
    bool hero = (p_o1 && p_o1->getType() == "Hero") || (p_o2 && p_o2->getType() == "Hero");
    if (!hero) return;
    new GameOver();
    zk::WorldManager::getInstance().markForDelete(this);
}
