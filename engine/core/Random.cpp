/*
 * Produces 64-bit words from a four-word state and derives bounded integers, fractions and chances
 * from them. Seeding expands one number into the four words, and each draw advances them, so
 * results depend on the order and number of calls. Saving writes the words as tagged hex text;
 * loading checks that text completely before replacing the state.
 */
#include "Random.h"

#include "LogManager.h"

#include <cinttypes>  // PRIx64
#include <cstdio>     // std::snprintf

namespace zk {

namespace {

// The text a saved state starts with, so that other text is never mistaken for one.
const char STATE_TAG[] = "zk-random-1";

// k must be from 1 to 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Advances x through the reference, so successive calls give different words.
std::uint64_t splitmix64(std::uint64_t &x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Accepts exactly 16 lowercase hex digits, the form saveState writes; value may be partly filled
// when this returns false.
bool parseHex64(const std::string &text, size_t pos, std::uint64_t &value) {
    if (pos + 16 > text.size()) return false;
    value = 0;
    for (size_t i = pos; i < pos + 16; i++) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return true;
}

}  // namespace

Random::Random(std::uint64_t seed_value) { seed(seed_value); }

void Random::seed(std::uint64_t seed_value) {
    std::uint64_t x = seed_value;
    for (std::uint64_t &word : s) word = splitmix64(x);
}

std::uint64_t Random::next() {
    // The result and t are both taken from s[1] before the steps below change it; reordering them
    // would change the sequence.
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::getInt(int min, int max) {
    if (min > max) {
        int t = min;
        min = max;
        max = t;
    }
    // Widened before subtracting because the full int range holds 2^32 values, too many for an
    // int. From -2 to 3 the range is 6.
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    // Values below the threshold would make the low results more likely; they are drawn again.
    const std::uint64_t threshold = (0 - range) % range;
    // For a range of 6 the threshold is 4 (2^64 mod 6), so draws 0 to 3 are repeated and the
    // remaining ones divide evenly among the six results.
    std::uint64_t r;
    do {
        r = next();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % range));
}

// Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the largest result
// is still below 1.
double Random::getDouble() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Random::getDouble(double min, double max) { return min + (max - min) * getDouble(); }

bool Random::getBool(double chance) { return getDouble() < chance; }

std::string Random::saveState() const {
    // Each word takes 17 characters, a space and 16 digits; sizeof STATE_TAG already counts the
    // terminating null.
    char text[sizeof STATE_TAG + 4 * 17];
    std::snprintf(text, sizeof text, "%s %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64, STATE_TAG, s[0],
                  s[1], s[2], s[3]);
    return text;
}

bool Random::loadState(const std::string &state) {
    const size_t tag = sizeof STATE_TAG - 1;
    std::uint64_t words[4];
    // The exact length, 11 + 68 = 79, is checked first so that the indexing below stays inside the
    // text.
    bool ok = state.size() == tag + 4 * 17 && state.compare(0, tag, STATE_TAG) == 0;
    for (int i = 0; ok && i < 4; i++) {
        size_t pos = tag + static_cast<size_t>(i) * 17;
        ok = state[pos] == ' ' && parseHex64(state, pos + 1, words[i]);
    }
    // The generator never leaves the all-zero state, nor can it reach it: such a state is no state.
    if (ok) ok = (words[0] | words[1] | words[2] | words[3]) != 0;
    if (!ok) {
        LogManager::getInstance().writeLog("Random::loadState(): Error! not a saved generator state");
        return false;
    }
    // Copied only after every check has passed, which leaves the state intact when the text is
    // refused.
    for (int i = 0; i < 4; i++) s[i] = words[i];
    return true;
}

}  // namespace zk
