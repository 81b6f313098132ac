#include "GameStart.h"

#include "Hero.h"
#include "Level.h"
#include "Saucer.h"

#include <zk/DisplayManager.h>
#include <zk/EventKeyboard.h>
#include <zk/GameManager.h>
#include <zk/Music.h>
#include <zk/ObjectList.h>
#include <zk/ObjectListIterator.h>
#include <zk/ResourceManager.h>
#include <zk/WorldManager.h>

GameStart::GameStart() {
    setType("GameStart");
    playing = false;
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
    zk::WorldManager &world = zk::WorldManager::getInstance();
    start_view = world.getView();
    start_view_origin = world.getViewOrigin();
    // The displays get rows of their own above the maze: the view starts below them on the
    // screen, one row shorter for each, and nothing in the world moves.
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    if (display.getVertical() > DISPLAY_ROWS) {
        world.setViewOrigin(zk::Vector(0, DISPLAY_ROWS));
        world.setView(
            zk::Box(zk::Vector(0, 0), display.getHorizontal(), display.getVertical() - DISPLAY_ROWS));
    }
    playing = true;
    before_game.clear();
    zk::ObjectList all = world.getAllObjects(true);
    zk::ObjectListIterator li(&all);
    for (li.first(); !li.isDone(); li.next()) before_game.insert(li.currentObject()->getId());

    // The level's objects belong to the world; the level itself is only scaffolding.
    Level level;
    for (int i = 0; i < 16; i++) new Saucer();

    zk::ViewObject *p_health = new zk::ViewObject();
    p_health->setLocation(zk::TOP_LEFT);
    p_health->setViewString("Health");
    p_health->setValue(3);
    p_health->setColor(zk::RED);
    // Both displays on white plates: the mana's blue letters are too dark to read on black.
    p_health->setBackgroundColor(zk::WHITE);

    zk::ViewObject *p_mana = new zk::ViewObject();
    p_mana->setLocation(zk::TOP_CENTER);
    p_mana->setViewString("Mana");
    p_mana->setValue(10);
    // Two columns for the value, so that the box stays as wide when the mana drops below 10.
    p_mana->setValueWidth(2);
    p_mana->setBackgroundColor(zk::WHITE);
    p_mana->setColor(zk::BLUE);

    if (music) music->pause();
    setActive(false);
}

void GameStart::endGame() {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    // A second game-over screen of the same game (two heroes went at once) finds it ended already.
    if (!playing) {
        setActive(true);
        return;
    }
    playing = false;
    zk::ObjectList all = world.getAllObjects(true);
    zk::ObjectListIterator li(&all);
    for (li.first(); !li.isDone(); li.next()) {
        zk::Object *p_o = li.currentObject();
        if (p_o == this || before_game.count(p_o->getId()) || p_o->getType() == "GameOver") continue;
        // A hero still standing (the game was won) must not bring another game-over screen.
        if (Hero *p_hero = dynamic_cast<Hero *>(p_o)) p_hero->finish();
        world.markForDelete(p_o);
    }
    before_game.clear();
    world.setViewFollowing(nullptr);
    world.setView(start_view);
    world.setViewOrigin(start_view_origin);
    setActive(true);
    playStartMusic();
}

void GameStart::playStartMusic() {
    if (music) music->play(true);
}

int GameStart::draw() { return drawPicture(); }
