#pragma once

#include <zk/Event.h>
#include <zk/ViewObject.h>

// The game-over screen: shown for as many steps as its sprite has frames; when it goes it ends the
// game (everything the game made goes) and brings the start screen back. A won game shows its own
// picture under fireworks; a lost one the red GAME OVER with its sound.
class GameOver : public zk::ViewObject {
  public:
    // Centred on the screen, registered for step events; won picks the picture (and the fireworks
    // or the "game over" sound).
    explicit GameOver(bool won = false);
    // Ends the game through the start screen (GameStart::endGame).
    ~GameOver() override;
    // Step events go to handleStep (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    // Counts down; marks the screen for deletion at 0.
    void handleStep();
    // Only the picture, centred on the window wherever the view stands.
    int draw() override;
    int getLifetime() const;
    bool isWon() const;

  private:
    void launchFirework();

    int lifetime;
    bool won;
};
