#include "GameStart.h"

#include "EventKeyboard.h"
#include "GameManager.h"
#include "Level.h"
#include "Music.h"
#include "ResourceManager.h"
#include "Saucer.h"

GameStart::GameStart() {
    setType("GameStart");
    setSprite("gamestart");
    setLocation(zk::CENTER_CENTER);
    registerInterest(zk::KEYBOARD_EVENT);
    music = zk::ResourceManager::getInstance().getMusic("start music");
    playStartMusic();
}

int GameStart::eventHandler(const zk::Event *p_event) {
    if (p_event->getType() != zk::KEYBOARD_EVENT) return 0;
    auto p_keyboard_event = static_cast<const zk::EventKeyboard *>(p_event);
    switch (p_keyboard_event->getKey()) {
        case zk::Keyboard::P: startGame(); break;
        case zk::Keyboard::Q: zk::GameManager::getInstance().setGameOver(true); break;
        default: break;
    }
    return 1;
}

void GameStart::startGame() {
    // The level's objects belong to the world; the level itself is only scaffolding.
    Level level;
    for (int i = 0; i < 16; i++) new Saucer();

    zk::ViewObject *p_health = new zk::ViewObject();
    p_health->setLocation(zk::TOP_LEFT);
    p_health->setViewString("Health");
    p_health->setValue(3);
    p_health->setColor(zk::RED);

    zk::ViewObject *p_mana = new zk::ViewObject();
    p_mana->setLocation(zk::TOP_CENTER);
    p_mana->setViewString("Mana");
    p_mana->setValue(10);
    p_mana->setColor(zk::BLUE);

    if (music) music->pause();
    setActive(false);
}

void GameStart::playStartMusic() {
    if (music) music->play(true);
}

int GameStart::draw() { return zk::Object::draw(); }
