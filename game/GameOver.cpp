#include "GameOver.h"

#include "GameStart.h"

#include <zk/GameManager.h>
#include <zk/ObjectList.h>
#include <zk/ObjectListIterator.h>
#include <zk/Particle.h>
#include <zk/ResourceManager.h>
#include <zk/Sound.h>
#include <zk/Sprite.h>
#include <zk/WorldManager.h>

namespace {
// Steps between two volleys of a won game's fireworks; a volley is a rocket from the bottom and one
// from the middle in each third of the width.
const int FIREWORK_EVERY = 12;
const int THIRDS = 3;
}  // namespace

GameOver::GameOver(bool won) : lifetime(0), won(won) {
    setType("GameOver");
    if (setSprite(won ? "youwin" : "gameover") == 0 && getAnimation().getSprite())
        lifetime = getAnimation().getSprite()->getFrameCount();
    setLocation(zk::CENTER_CENTER);
    registerInterest(zk::STEP_EVENT);
    if (won) {
        launchFirework();
        return;
    }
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

void GameOver::launchFirework() {
    // A volley across the whole width, wherever the view stands: in each third of it a rocket from
    // the bottom row and one from just above the middle, so that every part of the sky has sparks
    // in any frame, not only a corner of it.
    zk::WorldManager &world = zk::WorldManager::getInstance();
    zk::Box view = world.getView();
    zk::Random &random = zk::GameManager::getInstance().getRandom();
    float third = view.getHorizontal() / THIRDS;
    for (int i = 0; i < THIRDS; i++) {
        for (float y : {view.getVertical() - 3, view.getVertical() / 2 - 1}) {
            float x = view.getCorner().getX() + third * (i + random.getInt(30, 70) / 100.0f);
            zk::addParticles(zk::ROCKET, zk::Vector(x, view.getCorner().getY() + y), 1.5f);
        }
    }
}

void GameOver::handleStep() {
    if (won && lifetime % FIREWORK_EVERY == 0) launchFirework();
    lifetime--;
    if (lifetime <= 0) zk::WorldManager::getInstance().markForDelete(this);
}

int GameOver::draw() { return drawPicture(); }

int GameOver::getLifetime() const { return lifetime; }

bool GameOver::isWon() const { return won; }
