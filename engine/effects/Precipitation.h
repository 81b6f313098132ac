#pragma once

#include "Particle.h"
#include "Vector.h"

namespace zk {

// A particle that never ages: it starts at a random place in the world, drifts in one of the four
// PrecipitationDirection directions and re-enters at the opposite edge when it leaves. With wobble
// its velocity is jittered every step, staying within a quarter of its first speed.
class Precipitation : public Particle {
  public:
    // A particle of the given size, opacity and colour travelling towards direction, placed at a
    // random spot of the world (anywhere inside a cell).
    Precipitation(float size, int direction, unsigned char opacity, unsigned char r, unsigned char g,
                  unsigned char b);

    // Whether the velocity is jittered every step.
    void setWobble(bool new_wobble = true);
    bool getWobble() const;

    // Step: the wobble, if set (counts as not handled, 0). Out: re-entry at the opposite edge,
    // returns 1, or -1 (logged, left outside) for an unknown direction. Others: what Object does.
    int eventHandler(const Event *p_event) override;

  private:
    void jitterVelocity();
    int reenter();

    int direction;
    Vector reference_velocity;
    bool wobble;
};

}  // namespace zk
