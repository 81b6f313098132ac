#include "Music.h"

#include "AudioErrorFilter.h"
#include "AudioFileCheck.h"
#include "FileStream.h"
#include "LogManager.h"

#include <SFML/Audio.hpp>

#include <exception>  // std::exception

namespace zk {

struct Music::Player {
    // First, so that SFML's audio objects below are made with the filter in place.
    AudioErrorFilterInstalled quiet_audio_errors;
    // Before the player, which streams from it until it is destroyed.
    FileStream<sf::InputStream> stream;
    sf::Music music;
};

Music::Music() : p_player(std::make_unique<Player>()), label("[Undefined]") {}

Music::~Music() = default;

int Music::loadMusic(std::string filename) {
    LogManager &log = LogManager::getInstance();
    // A track may replace one that is playing from the stream about to be reopened.
    p_player->music.stop();
    // Music streams while it plays, so it has no size limit; what it streams from is still the
    // file that was checked.
    if (p_player->stream.open(filename, -1) != 0) {
        log.writeLog("Music::loadMusic(): Error! '%s' is %s.", filename.c_str(),
                     p_player->stream.getFile().getProblem().c_str());
        return -1;
    }
    std::string problem = audioFileProblem(p_player->stream.getFile(), false);
    if (!problem.empty()) {
        log.writeLog("Music::loadMusic(): Error! '%s': %s.", filename.c_str(), problem.c_str());
        return -1;
    }
    try {
        return p_player->music.openFromStream(p_player->stream) ? 0 : -1;
    } catch (const std::exception &e) {
        log.writeLog("Music::loadMusic(): Error! '%s': %s.", filename.c_str(), e.what());
        return -1;
    }
}

void Music::setLabel(std::string new_label) { label = new_label; }

std::string Music::getLabel() const { return label; }

void Music::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
    p_player->music.setLoop(loop);
    // Without a device the stream would still be read, decoded and mixed, only to be thrown away.
    if (AudioErrorFilter::noDevice()) return;
    p_player->music.play();
}

void Music::pause() {
    LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
    p_player->music.pause();
}

void Music::stop() {
    LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
    p_player->music.stop();
}

bool Music::isPlaying() const { return p_player->music.getStatus() != sf::SoundSource::Stopped; }

sf::Music *Music::getMusic() { return &p_player->music; }

}  // namespace zk
