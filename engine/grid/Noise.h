#pragma once

#include <cstdint>  // std::uint64_t

namespace zk {

// Two-dimensional simplex noise: a smooth value in [-1, 1] for every point, the same for the same
// seed on every platform, for terrain, clouds or flickering light.
class Noise {
  public:
    explicit Noise(std::uint64_t seed = 0);

    // The noise at (x, y); features are about one unit apart. A NaN or infinite coordinate gives 0.
    float get(float x, float y) const;
    // The sum of octaves layers of noise (fractal Brownian motion), each lacunarity times finer and
    // gain times weaker than the one before, scaled back into [-1, 1]. octaves below 1 count as 1,
    // above 64 as 64; a NaN or infinite result gives 0.
    float getFbm(float x, float y, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;

  private:
    unsigned char perm[512];
};

}  // namespace zk
