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
    LogManager &log = LogManager::getInstance();
    ReadableFile file;
    if (file.open(filename, SOUND_FILE_LIMIT) != 0) {
        log.writeLog("Sound::loadSound(): Error! '%s' is %s.", filename.c_str(), file.getProblem().c_str());
        return -1;
    }
    std::string problem = audioFileProblem(file, true);
    if (!problem.empty()) {
        log.writeLog("Sound::loadSound(): Error! '%s': %s.", filename.c_str(), problem.c_str());
        return -1;
    }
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
