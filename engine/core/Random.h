#pragma once

#include <cstdint>  // std::uint64_t
#include <string>

namespace zk {

// A seeded random number generator that gives the same sequence for the same seed on every
// platform and compiler (xoshiro256** seeded through splitmix64; no std:: distributions), with a
// state that can be saved as text and restored, so a game's dungeon, a saved game or a recording
// comes out the same anywhere.
class Random {
  public:
    // The largest number getInt() gives.
    static constexpr int MAX_INT = 2147483647;

    // A generator seeded with seed.
    explicit Random(std::uint64_t seed = 0);

    // Starts the sequence of seed again.
    void seed(std::uint64_t seed);
    // A whole number from min to max, both included (the two are swapped when min > max).
    int getInt(int min, int max);
    // A whole number from 0 to MAX_INT, as std::rand gives on most systems.
    int getInt() { return getInt(0, MAX_INT); }
    // A number in [0, 1).
    double getDouble();
    // A number in [min, max).
    double getDouble(double min, double max);
    // True with the given chance (0 never, 1 always).
    bool getBool(double chance = 0.5);
    // The next 64 raw bits.
    std::uint64_t next();

    // The state as one line of text, for loadState.
    std::string saveState() const;
    // Restores a state saveState wrote. False (the state unchanged, with a log line) for any other text.
    bool loadState(const std::string &state);

  private:
    std::uint64_t s[4];
};

}  // namespace zk
