/*
 * Runs a short-lived effect that counts down on step events and marks itself for deletion, so its
 * creator need not keep the pointer.
 */
#include "Explosion.h"

#include <zk/ResourceManager.h>
#include <zk/Sound.h>
#include <zk/Sprite.h>
#include <zk/WorldManager.h>

#include <algorithm>  // std::max

Explosion::Explosion(zk::Vector where, const std::string &sound) {
    setType("Explosion");
    setSolidness(zk::SPECTRAL);
    setAltitude(3);
    lifetime = 1;
    // Long enough for every frame of the sprite once.
    if (setSprite("explosion") == 0 && getAnimation().getSprite()) {
        const zk::Sprite *p_sprite = getAnimation().getSprite();
        // A slowdown of 0 counts as 1, otherwise the product would be 0: 8 frames last 16 steps at
        // slowdown 2, and 8 steps at slowdown 0.
        lifetime = std::max(1, p_sprite->getFrameCount() * std::max(1, p_sprite->getSlowdown()));
    }
    setPosition(where);
    registerInterest(zk::STEP_EVENT);
    zk::Sound *p_sound = zk::ResourceManager::getInstance().getSound(sound);
    if (p_sound) p_sound->play();
}

int Explosion::eventHandler(const zk::Event *p_event) {
    if (p_event->getType() != zk::STEP_EVENT) return 0;
    lifetime--;
    if (lifetime <= 0) zk::WorldManager::getInstance().markForDelete(this);
    return 1;
}

int Explosion::getLifetime() const { return lifetime; }
