#pragma once

#include <zk/Event.h>
#include <zk/EventCollision.h>
#include <zk/Object.h>
#include <zk/Vector.h>

// A HARD projectile: kills the first enemy it hits and dies with it; after hitting anything else it
// lingers for its lifetime and then goes. It leaves when it flies out of the world.
class Arrow : public zk::Object {
  public:
    // Three cells right of origin, speed 1; the shooter sets its direction.
    explicit Arrow(zk::Vector origin);
    // Step, collision and out events (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    void handleStep();
    void handleCollision(const zk::EventCollision *p_collision_event);
    // Steps left once it has started counting down.
    int getLifetime() const;

  private:
    int lifetime;
};
