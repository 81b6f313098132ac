#include "Sound.h"

#include "AudioFileCheck.h"
#include "LogManager.h"
#include "ReadableFile.h"
#include "SilentAudio.h"

namespace zk {

// A build without audio keeps what the checks can tell: whether a file would load.
struct Sound::Player {
    bool loaded = false;
};

Sound::Sound() : p_player(std::make_unique<Player>()), label("[Undefined]") {}

Sound::Sound(const Sound &other) : p_player(std::make_unique<Player>(*other.p_player)), label(other.label) {}

Sound &Sound::operator=(const Sound &other) {
    *p_player = *other.p_player;
    label = other.label;
    return *this;
}

Sound::~Sound() = default;

int Sound::loadSound(std::string filename) {
    ReadableFile file;
    // Nothing decodes it: the checks read what they need from the file.
    if (openAudioFile(file, filename, SOUND_FILE_LIMIT, true, false, "Sound::loadSound()") != 0) return -1;
    p_player->loaded = true;
    return 0;
}

void Sound::setLabel(std::string new_label) { label = new_label; }

std::string Sound::getLabel() const { return label; }

void Sound::play(bool loop) {
    (void)loop;
    LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
    noteSilentAudio();
}

void Sound::pause() {}

void Sound::stop() {}

// Nothing ever plays: always stopped.
int Sound::getStatusCode() const { return 0; }

}  // namespace zk
