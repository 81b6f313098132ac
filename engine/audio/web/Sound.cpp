// Sound in the browser build: the file checks of the native build, then the bytes handed to the Web
// Audio API, which decodes and plays them (from the first key or click on, as browsers require).
#include "Sound.h"

#include "AudioFileCheck.h"
#include "LogManager.h"
#include "ReadableFile.h"

namespace zk {

extern "C" {
int zk_audio_load(int id, const char *data, int size);
int zk_audio_copy(int from);
void zk_audio_free(int id);
void zk_audio_play(int id, int loop, int is_music);
void zk_audio_pause(int id);
void zk_audio_stop(int id);
int zk_audio_status(int id);
}

// The page's number for the samples; 0 before any were loaded.
struct Sound::Player {
    int id = 0;
};

Sound::Sound() : p_player(std::make_unique<Player>()), label("[Undefined]") {}

Sound::Sound(const Sound &other) : p_player(std::make_unique<Player>()), label(other.label) {
    if (other.p_player->id) p_player->id = zk_audio_copy(other.p_player->id);
}

Sound &Sound::operator=(const Sound &other) {
    if (this == &other) return *this;
    if (p_player->id) zk_audio_free(p_player->id);
    p_player->id = other.p_player->id ? zk_audio_copy(other.p_player->id) : 0;
    label = other.label;
    return *this;
}

Sound::~Sound() {
    if (p_player->id) zk_audio_free(p_player->id);
}

int Sound::loadSound(std::string filename) {
    LogManager &log = LogManager::getInstance();
    ReadableFile file;
    // Checked and decoded from the same bytes, read once.
    if (openAudioFile(file, filename, SOUND_FILE_LIMIT, true, true, "Sound::loadSound()") != 0) return -1;
    std::string data;
    if (file.readAll(data) != 0 || data.size() > static_cast<size_t>(SOUND_FILE_LIMIT)) {
        log.writeLog("Sound::loadSound(): Error! '%s' is %s.", filename.c_str(), file.getProblem().c_str());
        return -1;
    }
    int id = zk_audio_load(p_player->id, data.data(), static_cast<int>(data.size()));
    if (id <= 0) {
        log.writeLog("Sound::loadSound(): Error! '%s': this browser has no Web Audio.", filename.c_str());
        return -1;
    }
    p_player->id = id;
    return 0;
}

void Sound::setLabel(std::string new_label) { label = new_label; }

std::string Sound::getLabel() const { return label; }

void Sound::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
    if (p_player->id) zk_audio_play(p_player->id, loop ? 1 : 0, 0);
}

void Sound::pause() {
    if (p_player->id) zk_audio_pause(p_player->id);
}

void Sound::stop() {
    if (p_player->id) zk_audio_stop(p_player->id);
}

int Sound::getStatusCode() const { return p_player->id ? zk_audio_status(p_player->id) : 0; }

}  // namespace zk
