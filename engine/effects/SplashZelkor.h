#pragma once

#include "Object.h"
#include "Vector.h"

#include <memory>

namespace zk {

class Sprite;

// What ends a splash object: the game being over, or any key. Marks p_splash for deletion and
// returns what its handler returns (0 or 1) when it ends; -1 when the event does not end it.
int endSplashOn(Object *p_splash, const Event *p_event);

// A small winged figure that flies up from below the view to end_p, flapping, lands there and then
// sits on a twig until the title sequence ends. Any key, or the game being over, ends it at once.
class SplashZelkor : public Object {
  public:
    // Builds the flying sprite and starts six rows below the view, directly under end_p, so as to
    // arrive in 30 steps.
    explicit SplashZelkor(Vector end_p);
    // Stops listening and deletes its current sprite.
    ~SplashZelkor() override;

    // Steps drive the flight, the landing and the end of the game loop; a key ends the game loop.
    // Returns 1 for those, else 0.
    int eventHandler(const Event *p_event) override;

  private:
    Vector end_p;
    int countdown;
    std::unique_ptr<Sprite> p_sprite;
};

}  // namespace zk
