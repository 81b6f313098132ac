#pragma once

#include "Color.h"
#include "Object.h"
#include "Vector.h"

namespace zk {

// Where a precipitation particle travels.
enum PrecipitationDirection {
    DIR_UP = 0,
    DIR_DOWN = 1,
    DIR_LEFT = 2,
    DIR_RIGHT = 3,
};

// The ready-made effects of the preset addParticles.
enum ParticleEffect {
    PUFF = 0,
    BURST = 1,
    RING = 2,
    ROCKET = 3,
};

// The kinds of precipitation that fill the whole world.
enum PrecipitationKind {
    FLAKES = 0,
    STREAKS = 1,
    STARFIELD = 2,
};

// Most particles one addParticles call makes; a larger request is refused.
const int MAX_PARTICLES_PER_CALL = 1000000;

// A short-lived coloured dot drawn as a filled circle instead of a character. It counts its age down
// once per step event and removes itself when the age runs out or when it leaves the world.
// Particles are SPECTRAL, live at altitude 3, and all have id 0 (they use up no ids).
class Particle : public Object {
  public:
    // A circle of size pixels in colour (r, g, b) with the given opacity, living age steps.
    Particle(float size, int age, unsigned char opacity, unsigned char r, unsigned char g, unsigned char b);

    // Steps left to live.
    int getAge() const;
    void setAge(int new_age);

    // Step: one step older, marked for deletion once the age reaches 0. Out: marked for deletion.
    // Returns 1 for those two, else what Object does.
    int eventHandler(const Event *p_event) override;

    // Particles are throwaway: both warn (at level 1) that a particle's own state is not written
    // or read, then do what Object does.
    std::string serialize(std::string attr) override;
    int deserialize(std::string str) override;

  private:
    int age;
};

// Makes count particles (particle_class 0) or fireworks (1) around position, each value varied at
// random by up to half its spread either way. Returns 0, or -1 for another particle class or a count
// above MAX_PARTICLES_PER_CALL (logged; particles already made stay in the world).
int addParticles(int count, int count_spread, Vector position, float position_spread, Vector direction,
                 float direction_spread, float size, float size_spread, float speed, float speed_spread,
                 int age, int age_spread, unsigned char opacity, signed char opacity_spread, unsigned char r,
                 unsigned char g, unsigned char b, unsigned char color_spread, int particle_class = 0);

// One of the ready-made effects (a ParticleEffect) at position, scaled by scale. A named colour
// replaces the effect's own; CUSTOM keeps it. Returns 0 (also for an unknown effect, which makes
// nothing), or -1 as the general form.
int addParticles(int effect, Vector position, float scale, Color color = CUSTOM);

// Fills the whole world with precipitation of a PrecipitationKind travelling in a
// PrecipitationDirection, density 1 being the usual amount. A named colour replaces the kind's own;
// CUSTOM keeps it. Returns 0 (also for an unknown kind, which makes nothing), or -1 for an unknown
// direction or too many particles (logged, nothing made).
int addParticles(int kind, int direction, float density, Color color = CUSTOM);

}  // namespace zk
