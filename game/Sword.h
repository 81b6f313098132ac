#pragma once

#include <zk/Event.h>
#include <zk/EventCollision.h>
#include <zk/Object.h>
#include <zk/Vector.h>

// A SOFT blade standing still three cells from the hero for 11 steps; the first enemy that touches
// it dies with it.
class Sword : public zk::Object {
  public:
    // At origin + 3 * aim (aim a unit vector, or (0,0)).
    Sword(zk::Vector origin, zk::Vector aim);
    // Step and collision events (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    void handleStep();
    void handleCollision(const zk::EventCollision *p_collision_event);
    int getLifetime() const;

  private:
    int lifetime;
};
