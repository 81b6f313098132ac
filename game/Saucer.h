#pragma once

#include <zk/Event.h>
#include <zk/EventCollision.h>
#include <zk/Object.h>

class Hero;

// The enemy: appears inside the world, in a room of the maze away from the hero, and comes for the
// hero a quarter cell per step, room by room round the walls. It hurts the hero on contact. With no
// hero to chase it drifts left, and comes back with a companion when it escapes on the left.
class Saucer : public zk::Object {
  public:
    // Type "Enemy", sprite "enemy", velocity (-0.25, 0), placed on a free spot inside the world.
    Saucer();
    // Reports its 10 points to a "Points" display, if the game has one.
    ~Saucer() override;
    // Out, collision and step events (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    // Back to a start spot, with a new companion, when it escaped on the left.
    void handleOut();
    void handleCollision(const zk::EventCollision *p_collision_event);
    // Moves it to a free spot inside the world: the middle of a free room of the maze at least
    // START_ROOMS_AWAY rooms from the hero, or else near the right edge, at least 4 rows down.
    void placeAtStart();
    // Hovers until its time comes, then turns it towards the hero; counts the steps it has not moved: one held up for STUCK_STEPS
    // (by a wall, or by other saucers in a corridor) starts again from another spot.
    void handleStep();

    static constexpr int STUCK_STEPS = 90;
    // The most steps a new saucer hovers in its room before it sets off for the hero (a hero that
    // comes into its room or the next one sets it off at once): they come one after another, not
    // all at once.
    static constexpr int MAX_WAIT_STEPS = 450;
    static constexpr int START_ROOMS_AWAY = 3;
    // Cells per step.
    static constexpr float SPEED = 0.25f;

  private:
    // The hero still in the fight, or null.
    static Hero *findHero();
    // The velocity that takes it towards the hero: through the middles of the rooms between them
    // while they are in different rooms, straight at the hero in the same room.
    void chase(const Hero &hero);
    // Whether the hero stands in its room or the next one.
    bool isNear(const Hero &hero) const;
    bool placeInRoom(const Hero &hero, int r);
    void placeAtRightEdge(int w, int h, int r);

    zk::Vector last_position;
    int still_steps = 0;
    int wait_steps = 0;
};
