// Music in the browser build: the file checks of the native build, then the whole track handed to
// the Web Audio API (the page's files are in memory anyway, so there is nothing to stream from).
#include "Music.h"

#include "AudioFileCheck.h"
#include "LogManager.h"
#include "ReadableFile.h"

namespace zk {

extern "C" {
int zk_audio_load(int id, const char *data, int size);
void zk_audio_free(int id);
void zk_audio_play(int id, int loop, int is_music);
void zk_audio_pause(int id);
void zk_audio_stop(int id);
int zk_audio_status(int id);
}

namespace {

// Largest track read whole into the page's memory: an hour of CD-quality WAV.
const long long MUSIC_FILE_LIMIT = 3600LL * 44100 * 2 * 2 + 1024 * 1024;

}  // namespace

struct Music::Player {
    int id = 0;
};

Music::Music() : p_player(std::make_unique<Player>()), label("[Undefined]") {}

Music::~Music() {
    if (p_player->id) zk_audio_free(p_player->id);
}

int Music::loadMusic(std::string filename) {
    LogManager &log = LogManager::getInstance();
    // A track may replace one that is playing.
    if (p_player->id) zk_audio_stop(p_player->id);
    ReadableFile file;
    // Checked and decoded from the same bytes, read once.
    if (openAudioFile(file, filename, MUSIC_FILE_LIMIT, false, true, "Music::loadMusic()") != 0) return -1;
    std::string data;
    if (file.readAll(data) != 0) {
        log.writeLog("Music::loadMusic(): Error! '%s' is %s.", filename.c_str(), file.getProblem().c_str());
        return -1;
    }
    int id = zk_audio_load(p_player->id, data.data(), static_cast<int>(data.size()));
    if (id <= 0) {
        log.writeLog("Music::loadMusic(): Error! '%s': this browser has no Web Audio.", filename.c_str());
        return -1;
    }
    p_player->id = id;
    return 0;
}

void Music::setLabel(std::string new_label) { label = new_label; }

std::string Music::getLabel() const { return label; }

void Music::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
    if (p_player->id) zk_audio_play(p_player->id, loop ? 1 : 0, 1);
}

void Music::pause() {
    LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
    if (p_player->id) zk_audio_pause(p_player->id);
}

void Music::stop() {
    LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
    if (p_player->id) zk_audio_stop(p_player->id);
}

// Paused counts: the track could be resumed.
bool Music::isPlaying() const { return p_player->id && zk_audio_status(p_player->id) != 0; }

// There is no SFML player in the browser.
sf::Music *Music::getMusic() { return nullptr; }

}  // namespace zk
