#pragma once

#include <memory>
#include <string>

// The audio library's own type, for the games that use it: such a game includes SFML.
namespace sf {
class Music;
}  // namespace sf

namespace zk {

// A long track streamed from its file while it plays, found by label through the resource manager.
class Music {
  public:
    // No file, label "[Undefined]".
    Music();
    ~Music();

    // Opens the file for streaming and keeps it open while the music plays. Returns 0, or -1
    // (logged) when it is not a regular file or its header claims what it cannot hold or play.
    int loadMusic(std::string filename);
    void setLabel(std::string new_label);
    std::string getLabel() const;

    // Starts the track, or resumes it when paused. With no sound device it stays silent: nothing is
    // read, decoded or mixed.
    void play(bool loop = false);
    void pause();
    // Stops it; the next play starts from the beginning.
    void stop();
    // Whether the track plays or is paused (and could be resumed); false once stopped or ended.
    bool isPlaying() const;

    // The streaming player itself.
    sf::Music *getMusic();

  private:
    Music(const Music &) = delete;
    Music &operator=(const Music &) = delete;

    // The player and the file it streams from, made with the audio library's error filter in place.
    struct Player;
    std::unique_ptr<Player> p_player;
    std::string label;
};

}  // namespace zk
