/*
 * Fills the resource manager with the game's assets and puts up the start screen; loading must
 * come first, because GameStart looks up its picture and music in its constructor.
 */
#include "Game.h"

#include "GameStart.h"

#include <zk/ResourceManager.h>

void loadGameResources() {
    zk::ResourceManager &rm = zk::ResourceManager::getInstance();
    rm.loadSprite("sprites/arrow.txt", "arrow");
    rm.loadSprite("sprites/explosion-spr.txt", "explosion");
    rm.loadSprite("sprites/gamestart.txt", "gamestart");
    rm.loadSprite("sprites/hero.txt", "hero");
    rm.loadSprite("sprites/npc.txt", "enemy");
    rm.loadSprite("sprites/wall.txt", "wall");
    rm.loadSprite("sprites/sword-spr.txt", "sword");
    rm.loadSprite("sprites/spell.txt", "spell");
    rm.loadSprite("sprites/end-objective.txt", "end");
    // The frame counts of this sprite and "youwin" also set how many steps GameOver stays up.
    rm.loadSprite("sprites/gameover.txt", "gameover");
    rm.loadSprite("sprites/youwin.txt", "youwin");
    rm.loadSound("sounds/fire.wav", "fire");
    rm.loadSound("sounds/explode.wav", "explode");
    rm.loadSound("sounds/nuke.wav", "nuke");
    rm.loadSound("sounds/game-over.wav", "game over");
    rm.loadMusic("sounds/start-music.wav", "start music");
}

// The pointer is not kept: GameOver's destructor finds the screen again among the world's objects.
void createStartScreen() { new GameStart(); }
