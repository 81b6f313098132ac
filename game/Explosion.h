#pragma once

#include <zk/Event.h>
#include <zk/Object.h>
#include <zk/Vector.h>

#include <string>

// Where a saucer died: the explosion sprite, played through once, with a sound.
class Explosion : public zk::Object {
  public:
    // At where, never colliding, above the maze; plays the sound labelled sound once (silent when
    // it is not loaded).
    Explosion(zk::Vector where, const std::string &sound);
    // Step events count its life down (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    // Steps left to show.
    int getLifetime() const;

  private:
    int lifetime;
};
