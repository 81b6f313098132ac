#include "Music.h"

#include "AudioFileCheck.h"
#include "FileStream.h"
#include "LogManager.h"

#include <exception>  // std::exception

namespace zk {

Music::Music() : label("[Undefined]") {}

int Music::loadMusic(std::string filename) {
    LogManager &log = LogManager::getInstance();
    // A track may replace one that is playing from the stream about to be reopened.
    music.stop();
    // Music streams while it plays, so it has no size limit; what it streams from is still the
    // file that was checked.
    if (stream.open(filename, -1) != 0) {
        log.writeLog("Music::loadMusic(): Error! '%s' is %s.", filename.c_str(),
                     stream.getFile().getProblem().c_str());
        return -1;
    }
    std::string problem = audioFileProblem(stream.getFile(), false);
    if (!problem.empty()) {
        log.writeLog("Music::loadMusic(): Error! '%s': %s.", filename.c_str(), problem.c_str());
        return -1;
    }
    try {
        return music.openFromStream(stream) ? 0 : -1;
    } catch (const std::exception &e) {
        log.writeLog("Music::loadMusic(): Error! '%s': %s.", filename.c_str(), e.what());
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
