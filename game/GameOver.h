#pragma once

#include "Event.h"
#include "ViewObject.h"

// The game-over screen: shown for as many steps as its sprite has frames; when it goes it clears
// the enemies and the displays and brings the start screen back.
class GameOver : public zk::ViewObject {
  public:
    // Centred on the screen, registered for step events; plays the "game over" sound.
    GameOver();
    // Removes the saucers and displays, reactivates the start screen and resumes its music.
    ~GameOver() override;
    // Step events go to handleStep (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    // Counts down; marks the screen for deletion at 0.
    void handleStep();
    // Only the picture: no label or value.
    int draw() override;
    int getLifetime() const;

  private:
    int lifetime;
};
