#include "Sound.h"

#include "AudioFileCheck.h"
#include "FileStream.h"
#include "LogManager.h"

#include <exception>  // std::exception

namespace zk {

Sound::Sound() : label("[Undefined]") {}

Sound::Sound(const Sound &other) : sound_buffer(other.sound_buffer), label(other.label) {
    if (sound_buffer.getSampleCount() > 0) sound.setBuffer(sound_buffer);
}

Sound &Sound::operator=(const Sound &other) {
    if (this == &other) return *this;
    // Detach first: the buffer is about to change under the player.
    sound.stop();
    sound.resetBuffer();
    sound_buffer = other.sound_buffer;
    label = other.label;
    if (sound_buffer.getSampleCount() > 0) sound.setBuffer(sound_buffer);
    return *this;
}

Sound::~Sound() {
    sound.stop();
    sound.resetBuffer();
}

int Sound::loadSound(std::string filename) {
    LogManager &log = LogManager::getInstance();
    // The decoder reads the very file that was checked, not whatever the name points to later.
    FileStream stream;
    if (stream.open(filename, SOUND_FILE_LIMIT) != 0) {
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
        if (!sound_buffer.loadFromStream(stream)) return -1;
    } catch (const std::exception &e) {
        log.writeLog("Sound::loadSound(): Error! '%s': %s.", filename.c_str(), e.what());
        return -1;
    }
    sound.setBuffer(sound_buffer);
    return 0;
}

void Sound::setLabel(std::string new_label) { label = new_label; }

std::string Sound::getLabel() const { return label; }

void Sound::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
    sound.play();
    sound.setLoop(loop);
}

void Sound::pause() { sound.pause(); }

void Sound::stop() { sound.stop(); }

sf::Sound Sound::getSound() const { return sound; }

sf::Sound::Status Sound::getStatus() const { return sound.getStatus(); }

sf::Time Sound::getPlayingOffset() const { return sound.getPlayingOffset(); }

}  // namespace zk
