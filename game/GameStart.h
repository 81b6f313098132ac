#pragma once

#include <zk/Box.h>
#include <zk/Event.h>
#include <zk/Vector.h>
#include <zk/ViewObject.h>

#include <set>

namespace zk {
class Music;
}

// Screen rows kept for the "Health" and "Mana" displays (a framed line each) above the maze.
const int DISPLAY_ROWS = 3;

// The start screen: shows its picture and loops the start music; P starts a game, Q quits.
class GameStart : public zk::ViewObject {
  public:
    // Centred on the screen, registered for keyboard events; starts the music.
    GameStart();
    // P and Q act on any keyboard action; every keyboard event counts as handled (returns 1).
    int eventHandler(const zk::Event *p_event) override;
    // Builds a level, 16 saucers and the "Health" and "Mana" displays, pauses the music and
    // makes the start screen inactive.
    void startGame();
    // Removes every object the game made (whatever is left of the level, the hero, its weapons,
    // the saucers, the displays), puts the view back where the first start screen had it, makes
    // the start screen active again and resumes its music. Game-over screens go on their own.
    void endGame();
    // Plays (or resumes) the start music, looping; silent when it is not loaded.
    void playStartMusic();
    // Only the picture, centred on the window wherever the view stands.
    int draw() override;

  private:
    zk::Music *music;
    // Ids of the objects that were in the world before the game started: they stay when it ends.
    std::set<int> before_game;
    bool playing;
    // The view as the start screen had it, put back when the game ends.
    zk::Box start_view;
    zk::Vector start_view_origin;
};
