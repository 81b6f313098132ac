#pragma once

#include <zk/Event.h>
#include <zk/EventCollision.h>
#include <zk/Object.h>

// The enemy: enters beyond the right edge and drifts left a quarter cell per step. It hurts the
// hero on contact, and comes back with a companion when it escapes on the left.
class Saucer : public zk::Object {
  public:
    // Type "Enemy", sprite "enemy", velocity (-0.25, 0), placed on a free spot right of the world.
    Saucer();
    // Reports its 10 points to a "Points" display, if the game has one.
    ~Saucer() override;
    // Out, collision and step events (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    // Back to the right, with a new companion, when it escaped on the left.
    void handleOut();
    void handleCollision(const zk::EventCollision *p_collision_event);
    // Moves it to a random free spot beyond the right edge, at least 4 rows down.
    void placeAtStart();
    // Counts the steps it has not moved; one held up by a wall for STUCK_STEPS comes back in from
    // the right at another row.
    void handleStep();

    static const int STUCK_STEPS = 90;

  private:
    zk::Vector last_position;
    int still_steps = 0;
};
