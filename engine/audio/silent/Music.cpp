#include "Music.h"

#include "AudioFileCheck.h"
#include "LogManager.h"
#include "ReadableFile.h"
#include "SilentAudio.h"

namespace zk {

// A build without audio keeps the file open as a playing build would, so that loading fails and
// succeeds as it does there.
struct Music::Player {
    ReadableFile file;
    bool playing = false;
};

Music::Music() : p_player(std::make_unique<Player>()), label("[Undefined]") {}

Music::~Music() = default;

int Music::loadMusic(std::string filename) {
    p_player->playing = false;
    return openAudioFile(p_player->file, filename, -1, false, false, "Music::loadMusic()");
}

void Music::setLabel(std::string new_label) { label = new_label; }

std::string Music::getLabel() const { return label; }

void Music::play(bool loop) {
    (void)loop;
    LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
    noteSilentAudio();
    p_player->playing = p_player->file.isOpen();
}

void Music::pause() { LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music."); }

void Music::stop() {
    LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
    p_player->playing = false;
}

bool Music::isPlaying() const { return p_player->playing; }

// There is no player without the audio library.
sf::Music *Music::getMusic() { return nullptr; }

}  // namespace zk
