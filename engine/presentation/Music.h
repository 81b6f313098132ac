#pragma once

#include "AudioErrorFilter.h"
#include "FileStream.h"

#include <SFML/Audio.hpp>

#include <string>

namespace zk {

// A long track streamed from its file while it plays, found by label through the resource manager.
class Music {
  public:
    // No file, label "[Undefined]".
    Music();

    // Opens the file for streaming and keeps it open while the music plays. Returns 0, or -1
    // (logged) when it is not a regular file or its header claims what it cannot hold or play.
    int loadMusic(std::string filename);
    void setLabel(std::string new_label);
    std::string getLabel() const;

    // Starts the track, or resumes it when paused.
    void play(bool loop = false);
    void pause();
    // Stops it; the next play starts from the beginning.
    void stop();

    // The streaming player itself.
    sf::Music *getMusic();

  private:
    Music(const Music &) = delete;
    Music &operator=(const Music &) = delete;

    // First, so that SFML's audio objects below are made with the filter in place.
    AudioErrorFilterInstalled quiet_audio_errors;
    // Before the player, which streams from it until it is destroyed.
    FileStream stream;
    sf::Music music;
    std::string label;
};

}  // namespace zk
