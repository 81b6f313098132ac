#pragma once

#include <memory>
#include <string>

// The audio library's own types, for the games that use them: such a game includes SFML.
namespace sf {
class Sound;
class Time;
}  // namespace sf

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
    // Whether the player is stopped (0), paused (1) or playing (2).
    int getStatusCode() const;
    // The same as the player's own status (sf::Sound::Status); a template so that only the games
    // that ask for it need the audio library's headers.
    template <class Player = sf::Sound>
    typename Player::Status getStatus() const {
        return static_cast<typename Player::Status>(getStatusCode());
    }
    // How far into the samples the player is.
    sf::Time getPlayingOffset() const;

  private:
    // The player and its samples, made with the audio library's error filter in place.
    struct Player;
    std::unique_ptr<Player> p_player;
    std::string label;
};

}  // namespace zk
