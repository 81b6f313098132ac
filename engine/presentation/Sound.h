#pragma once

#include "AudioErrorFilter.h"

#include <SFML/Audio.hpp>

#include <string>

namespace zk {

// A short sound effect held whole in memory, found by label through the resource manager.
class Sound {
  public:
    // No samples, label "[Undefined]".
    Sound();
    // The copy holds its own copy of the samples, and its player plays those.
    Sound(const Sound &other);
    Sound &operator=(const Sound &other);
    ~Sound();

    // Loads the whole file. Returns 0, or -1 (logged) when it is not a regular file, its header
    // claims what the file cannot hold or play or a length past MAX_SOUND_SECONDS, or it cannot be
    // read or decoded.
    int loadSound(std::string filename);
    void setLabel(std::string new_label);
    std::string getLabel() const;

    // Starts the sound from the beginning, or resumes it when paused.
    void play(bool loop = false);
    void pause();
    // Stops it; the next play starts from the beginning.
    void stop();

    // A copy of the player (a copy does not share the playing state: ask getStatus for that).
    sf::Sound getSound() const;
    // Whether the player is stopped, playing or paused, and how far into the samples it is.
    sf::Sound::Status getStatus() const;
    sf::Time getPlayingOffset() const;

  private:
    // First, so that SFML's audio objects below are made with the filter in place.
    AudioErrorFilterInstalled quiet_audio_errors;
    sf::Sound sound;
    sf::SoundBuffer sound_buffer;
    std::string label;
};

}  // namespace zk
