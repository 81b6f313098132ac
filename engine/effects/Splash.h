#pragma once

#include "Object.h"

#include <memory>

namespace zk {

class Sprite;

// The engine's name sliding in from the right of the view in large slanted letters. After 15 steps it
// stops, changes to upright letters and sends the winged figure (SplashZelkor) up beside it; it
// leaves after 90 steps. Any key, or the game being over, ends it at once.
class Splash : public Object {
  public:
    // Builds its sprite, places itself just right of the view, centred vertically, and starts
    // moving left.
    Splash();
    // Stops listening and deletes its sprite.
    ~Splash() override;

    // Steps drive the sequence; a key ends the game loop. Returns 1 for those, else 0.
    int eventHandler(const Event *p_event) override;

  private:
    int countdown;
    std::unique_ptr<Sprite> p_sprite;
};

// Runs the game loop with the title sequence until it ends (after about 3 seconds, or at a key).
// Returns 0, or -1 (logged) when the game manager has not started.
int splash();

}  // namespace zk
