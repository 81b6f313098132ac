#include "ResourceManager.h"

#include "LogManager.h"
#include "Sprite.h"

namespace zk {

ResourceManager::ResourceManager() : sprite(), sprite_count(0), sound_count(0), music_count(0) {
    setType("ResourceManager");
}

ResourceManager &ResourceManager::getInstance() {
    static ResourceManager resource_manager;
    return resource_manager;
}

int ResourceManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("ResourceManager::startUp(): Already started.");
        return 0;
    }
    sprite_count = 0;
    sound_count = 0;
    music_count = 0;
    Manager::startUp();
    log.writeLog(5, "ResourceManager::startUp(): successfully started.");
    return 0;
}

void ResourceManager::shutDown() {
    for (int i = 0; i < sprite_count; i++) {
        delete sprite[i];
        sprite[i] = nullptr;
    }
    sprite_count = 0;
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "ResourceManager::shutDown(): successfully stopped.");
}

Sprite *ResourceManager::getSprite(std::string label) const {
    LogManager &log = LogManager::getInstance();
    log.writeLog(5, "ResourceManager::getSprite(): Looking for sprite '%s'.", label.c_str());
    for (int i = 0; i < sprite_count; i++) {
        if (sprite[i]->getLabel() == label) return sprite[i];
    }
    log.writeLog("ResourceManager::getSprite(): Warning! Sprite '%s' not found.", label.c_str());
    return nullptr;
}

}  // namespace zk
