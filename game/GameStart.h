#pragma once

#include "Event.h"
#include "ViewObject.h"

namespace zk {
class Music;
}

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
    // Plays (or resumes) the start music, looping; silent when it is not loaded.
    void playStartMusic();
    // Only the picture: no label or value.
    int draw() override;

  private:
    zk::Music *music;
};
