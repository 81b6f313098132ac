#pragma once

#include "Particle.h"

namespace zk {

// A particle that rises, slows under a small downward acceleration, falls back and leaves a trail of
// smaller particles. It is registered for step events twice, so it ages by 2 and leaves two trail
// particles per step.
class Firework : public Particle {
  public:
    // A firework of the given size, age, opacity and colour.
    Firework(float size, int age, unsigned char opacity, unsigned char r, unsigned char g, unsigned char b);

    // The particle's handling, then for a step a trail particle of half the size living a quarter
    // of the starting age. Returns 1 for a step, else what Particle returns.
    int eventHandler(const Event *p_event) override;

  private:
    unsigned char r, g, b;
    // Kept from construction; the trail is always opaque.
    [[maybe_unused]] unsigned char opacity;
    int start_age;
    float size;
};

}  // namespace zk
