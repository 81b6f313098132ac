#include "GameOver.h"

#include "GameStart.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "ResourceManager.h"
#include "Sound.h"
#include "Sprite.h"
#include "WorldManager.h"

GameOver::GameOver() {
    setType("GameOver");
    lifetime = 0;
    if (setSprite("gameover") == 0 && getAnimation().getSprite())
        lifetime = getAnimation().getSprite()->getFrameCount();
    setLocation(zk::CENTER_CENTER);
    registerInterest(zk::STEP_EVENT);
    zk::Sound *p_sound = zk::ResourceManager::getInstance().getSound("game over");
    if (p_sound) p_sound->play();
}

GameOver::~GameOver() {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    // When the world shuts down it deletes everything itself, the start screen included.
    if (!world.isStarted()) return;
    zk::ObjectList all = world.getAllObjects(true);
    zk::ObjectListIterator li(&all);
    for (li.first(); !li.isDone(); li.next()) {
        GameStart *p_start = dynamic_cast<GameStart *>(li.currentObject());
        if (p_start) p_start->endGame();
    }
}

int GameOver::eventHandler(const zk::Event *p_event) {
    if (p_event->getType() == zk::STEP_EVENT) {
        handleStep();
        return 1;
    }
    return 0;
}

void GameOver::handleStep() {
    lifetime--;
    if (lifetime <= 0) zk::WorldManager::getInstance().markForDelete(this);
}

int GameOver::draw() { return drawPicture(); }

int GameOver::getLifetime() const { return lifetime; }
