#include "Sound.h"

#include "AudioErrorFilter.h"
#include "AudioFileCheck.h"
#include "FileStream.h"
#include "LogManager.h"

#include <SFML/Audio.hpp>

#include <exception>  // std::exception

namespace zk {

struct Sound::Player {
    // First, so that SFML's audio objects below are made with the filter in place.
    AudioErrorFilterInstalled quiet_audio_errors;
    sf::Sound sound;
    sf::SoundBuffer sound_buffer;
};

Sound::Sound() : p_player(std::make_unique<Player>()), label("[Undefined]") {}

Sound::Sound(const Sound &other) : p_player(std::make_unique<Player>()), label(other.label) {
    p_player->sound_buffer = other.p_player->sound_buffer;
    if (p_player->sound_buffer.getSampleCount() > 0) p_player->sound.setBuffer(p_player->sound_buffer);
}

Sound &Sound::operator=(const Sound &other) {
    if (this == &other) return *this;
    sf::Sound &sound = p_player->sound;
    // Detach first: the buffer is about to change under the player.
    sound.stop();
    sound.resetBuffer();
    p_player->sound_buffer = other.p_player->sound_buffer;
    label = other.label;
    if (p_player->sound_buffer.getSampleCount() > 0) sound.setBuffer(p_player->sound_buffer);
    return *this;
}

Sound::~Sound() {
    p_player->sound.stop();
    p_player->sound.resetBuffer();
}

int Sound::loadSound(std::string filename) {
    LogManager &log = LogManager::getInstance();
    // The decoder reads the very bytes that were checked, read once, not whatever the name points to
    // or the file holds later.
    FileStream<sf::InputStream> stream;
    if (stream.open(filename, SOUND_FILE_LIMIT) != 0 || stream.readIntoMemory() != 0) {
        log.writeLog("Sound::loadSound(): Error! '%s' is %s.", filename.c_str(),
                     stream.getFile().getProblem().c_str());
        return -1;
    }
    std::string problem = audioFileProblem(stream.getFile(), true);
    if (!problem.empty()) {
        log.writeLog("Sound::loadSound(): Error! '%s': %s.", filename.c_str(), problem.c_str());
        return -1;
    }
    // The decoder sizes its sample vector from the file; whatever it cannot allocate is a failed load.
    try {
        if (!p_player->sound_buffer.loadFromStream(stream)) return -1;
    } catch (const std::exception &e) {
        log.writeLog("Sound::loadSound(): Error! '%s': %s.", filename.c_str(), e.what());
        return -1;
    }
    p_player->sound.setBuffer(p_player->sound_buffer);
    return 0;
}

void Sound::setLabel(std::string new_label) { label = new_label; }

std::string Sound::getLabel() const { return label; }

void Sound::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
    p_player->sound.play();
    p_player->sound.setLoop(loop);
}

void Sound::pause() { p_player->sound.pause(); }

void Sound::stop() { p_player->sound.stop(); }

sf::Sound Sound::getSound() const { return p_player->sound; }

int Sound::getStatusCode() const { return static_cast<int>(p_player->sound.getStatus()); }

sf::Time Sound::getPlayingOffset() const { return p_player->sound.getPlayingOffset(); }

}  // namespace zk
