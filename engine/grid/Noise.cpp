#include "Noise.h"

#include "Random.h"

#include <cmath>  // std::floor, std::isfinite

namespace zk {

namespace {

const float GRAD[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// The skew that maps the square grid onto triangles and back.
const float F2 = 0.36602540378f;  // (sqrt(3) - 1) / 2
const float G2 = 0.21132486540f;  // (3 - sqrt(3)) / 6

float corner(const unsigned char *perm, int i, int j, float x, float y) {
    float t = 0.5f - x * x - y * y;
    if (t < 0) return 0;
    const float *g = GRAD[perm[i + perm[j & 255]] & 7];
    t *= t;
    return t * t * (g[0] * x + g[1] * y);
}

const int MAX_OCTAVES = 64;

// A lattice coordinate's place in the permutation (the coordinate modulo 256), for any float.
int latticeIndex(float coordinate) {
    float wrapped = coordinate - 256.0f * std::floor(coordinate / 256.0f);
    return static_cast<int>(wrapped) & 255;
}

}  // namespace

Noise::Noise(std::uint64_t seed) {
    Random random(seed);
    for (int i = 0; i < 256; i++) perm[i] = static_cast<unsigned char>(i);
    // Fisher-Yates, so every seed gives one of the orders with equal chance.
    for (int i = 255; i > 0; i--) {
        int j = random.getInt(0, i);
        unsigned char t = perm[i];
        perm[i] = perm[j];
        perm[j] = t;
    }
    for (int i = 0; i < 256; i++) perm[256 + i] = perm[i];
}

float Noise::get(float x, float y) const {
    float s = (x + y) * F2;
    // The lattice corner stays a float: far from the origin it lies past the int range. Only its
    // place in the 256-long permutation is an integer.
    float fi = std::floor(x + s);
    float fj = std::floor(y + s);
    // NaN, the infinities and sums past the largest float have no place on the lattice.
    if (!std::isfinite(fi) || !std::isfinite(fj) || !std::isfinite(fi + fj)) return 0;
    float t = (fi + fj) * G2;
    float x0 = x - (fi - t);
    float y0 = y - (fj - t);
    int i1 = x0 > y0 ? 1 : 0;
    int j1 = x0 > y0 ? 0 : 1;
    float x1 = x0 - static_cast<float>(i1) + G2, y1 = y0 - static_cast<float>(j1) + G2;
    float x2 = x0 - 1.0f + 2.0f * G2, y2 = y0 - 1.0f + 2.0f * G2;
    int ii = latticeIndex(fi), jj = latticeIndex(fj);
    float n = corner(perm, ii, jj, x0, y0) + corner(perm, ii + i1, jj + j1, x1, y1) +
              corner(perm, ii + 1, jj + 1, x2, y2);
    // 70 brings the sum of the three corners into [-1, 1].
    float value = 70.0f * n;
    // Far from the origin the corners lose their precision: what is left is still a value in range.
    if (!(value == value)) return 0;
    return value > 1 ? 1 : (value < -1 ? -1 : value);
}

float Noise::getFbm(float x, float y, int octaves, float lacunarity, float gain) const {
    if (octaves < 1) octaves = 1;
    // Past 64 octaves a float's frequencies and amplitudes have run out of precision long before.
    if (octaves > MAX_OCTAVES) octaves = MAX_OCTAVES;
    float sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int i = 0; i < octaves; i++) {
        sum += amplitude * get(x * frequency, y * frequency);
        total += amplitude;
        amplitude *= gain;
        frequency *= lacunarity;
    }
    float value = total > 0 ? sum / total : 0;
    // A NaN or infinite gain or lacunarity gives no number: the middle of the range, as far off does.
    if (!std::isfinite(value)) return 0;
    return value > 1 ? 1 : (value < -1 ? -1 : value);
}

}  // namespace zk
