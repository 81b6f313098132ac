#include "ResourceManager.h"

#include "LogManager.h"

namespace zk {

ResourceManager::ResourceManager() : sprite_count(0), sound_count(0), music_count(0) {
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
    sprite_count = 0;
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "ResourceManager::shutDown(): successfully stopped.");
}

}  // namespace zk
