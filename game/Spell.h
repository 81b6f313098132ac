#pragma once

#include <zk/Event.h>
#include <zk/EventCollision.h>
#include <zk/Object.h>
#include <zk/Vector.h>

// A SOFT projectile that passes through everything for 30 steps, killing every enemy it touches.
class Spell : public zk::Object {
  public:
    // Three cells right of origin, speed 1; the caster sets its direction.
    explicit Spell(zk::Vector origin);
    // Step and collision events (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    void handleStep();
    void handleCollision(const zk::EventCollision *p_collision_event);
    int getLifetime() const;

  private:
    int lifetime;
};
