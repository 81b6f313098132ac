// The game's sound files as the generator writes them: nothing clipped, no click when a sound
// starts, and the start music ending where it begins so that its loop is seamless.

#include "TestSupport.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>  // std::abs
#include <string>

namespace {

const int FULL_SCALE = 32767;

struct Samples {
    const sf::Int16 *p = nullptr;
    std::size_t n = 0;
    int peak() const {
        int loudest = 0;
        for (std::size_t i = 0; i < n; i++) loudest = std::max(loudest, std::abs(static_cast<int>(p[i])));
        return loudest;
    }
};

}  // namespace

TEST(SoundFiles, NoClippingAndNoClickAtTheStart) {
    for (const char *name : {"fire.wav", "explode.wav", "nuke.wav", "game-over.wav", "start-music.wav"}) {
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromFile(zktest::sourcePath(std::string("sounds/") + name))) << name;
        ASSERT_EQ(1u, buffer.getChannelCount()) << name;
        Samples s{buffer.getSamples(), static_cast<std::size_t>(buffer.getSampleCount())};
        ASSERT_GT(s.n, 100u) << name;
        // Headroom: a sample at full scale is one the generator had to cut.
        EXPECT_LE(s.peak(), FULL_SCALE * 92 / 100) << name;
        // The first half millisecond rises from silence.
        Samples start{s.p, buffer.getSampleRate() / 2000};
        EXPECT_LE(std::abs(static_cast<int>(s.p[0])), FULL_SCALE / 100) << name;
        EXPECT_LE(start.peak(), FULL_SCALE / 10) << name;
    }
}

TEST(SoundFiles, StartMusicLoopsWithoutAJump) {
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(zktest::sourcePath("sounds/start-music.wav")));
    const sf::Int16 *p = buffer.getSamples();
    std::size_t n = static_cast<std::size_t>(buffer.getSampleCount());
    ASSERT_GT(n, 2u);
    // From the last sample back to the first is no larger a step than the music takes anywhere.
    int largest_step = 0;
    for (std::size_t i = 1; i < n; i++) largest_step = std::max(largest_step, std::abs(p[i] - p[i - 1]));
    EXPECT_LE(std::abs(p[0] - p[n - 1]), FULL_SCALE / 100);
    EXPECT_LE(std::abs(p[0] - p[n - 1]), largest_step);
}
