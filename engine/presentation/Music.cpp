#include "Music.h"

#include "AudioFileCheck.h"
#include "LogManager.h"

#include <exception>  // std::exception

namespace zk {

Music::Music() : label("[Undefined]") {}

int Music::loadMusic(std::string filename) {
    std::string problem = audioFileProblem(filename);
    if (!problem.empty()) {
        LogManager::getInstance().writeLog("Music::loadMusic(): Error! %s.", problem.c_str());
        return -1;
    }
    try {
        return music.openFromFile(filename) ? 0 : -1;
    } catch (const std::exception &e) {
        LogManager::getInstance().writeLog("Music::loadMusic(): Error! '%s': %s.", filename.c_str(),
                                           e.what());
        return -1;
    }
}

void Music::setLabel(std::string new_label) { label = new_label; }

std::string Music::getLabel() const { return label; }

void Music::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
    music.play();
    music.setLoop(loop);
}

void Music::pause() {
    LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
    music.pause();
}

void Music::stop() {
    LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
    music.stop();
}

sf::Music *Music::getMusic() { return &music; }

}  // namespace zk
