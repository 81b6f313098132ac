// Sound effects and music on OpenAL's null device: no sound card needed, but real players.

#include "Music.h"
#include "Sound.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>  // std::sin
#include <thread>
#include <vector>

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

namespace {

// Writes a mono 44.1 kHz WAV file of a sine tone and returns its name.
std::string writeTone(const std::string &name, float frequency, float seconds) {
    const unsigned rate = 44100;
    // One channel, so the count is simply rate times length: half a second gives 22050 samples.
    std::vector<sf::Int16> samples(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < samples.size(); i++) {
        // An amplitude of 8000 stays well inside the 16-bit range of 32767.
        samples[i] = static_cast<sf::Int16>(8000 * std::sin(2 * 3.14159265f * frequency * i / rate));
    }
    sf::SoundBuffer buffer;
    // EXPECT and not ASSERT, since ASSERT returns without a value and so works only in void
    // functions.
    EXPECT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
    EXPECT_TRUE(buffer.saveToFile(name));
    return name;
}

// Gives playback real time to move on before a test pauses it.
void waitFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

TEST(Sound, PlayPauseResumeStop) {
    zk::Sound sound;
    EXPECT_EQ("[Undefined]", sound.getLabel());
    // Two seconds of tone, so that the sound cannot run out during the 100 ms wait.
    ASSERT_EQ(0, sound.loadSound(writeTone("tone.wav", 440, 2)));
    sound.play(false);
    EXPECT_EQ(sf::Sound::Playing, sound.getStatus());
    waitFor(100);
    sound.pause();
    EXPECT_EQ(sf::Sound::Paused, sound.getStatus());
    sf::Time paused_at = sound.getPlayingOffset();
    // Also switches looping on, which must take effect although the sound is resumed from a pause.
    sound.play(true);
    EXPECT_EQ(sf::Sound::Playing, sound.getStatus());
    EXPECT_GE(sound.getPlayingOffset(), paused_at);  // resumed, not restarted
    EXPECT_TRUE(sound.getSound().getLoop());
    sound.stop();
    EXPECT_EQ(sf::Sound::Stopped, sound.getStatus());
    // Stopping rewinds to the start, unlike pausing.
    EXPECT_EQ(sf::Time::Zero, sound.getPlayingOffset());
}

TEST(Sound, MissingFileFailsAndStaysSilent) {
    zk::Sound sound;
    EXPECT_EQ(-1, sound.loadSound("no-such-file.wav"));
    // This file exists but holds no valid audio, so loading fails in decoding and not in opening.
    zktest::writeFile("junk.wav", "RIFF but not really a wave file");
    EXPECT_EQ(-1, sound.loadSound("junk.wav"));
    // With no samples loaded, play() must leave the sound stopped.
    sound.play();
    EXPECT_EQ(sf::Sound::Stopped, sound.getStatus());
}

// An sf::Sound only points to its sf::SoundBuffer. Each copy therefore needs a buffer of its own,
// or it would depend on the original staying alive.
TEST(Sound, CopiesPlayTheirOwnSamples) {
    zk::Sound original;
    ASSERT_EQ(0, original.loadSound(writeTone("short.wav", 440, 0.5f)));
    original.setLabel("short");
    zk::Sound copy;
    copy = original;
    ASSERT_NE(nullptr, copy.getSound().getBuffer());
    // Different buffers with equal sample counts: the samples were duplicated, not shared.
    EXPECT_NE(original.getSound().getBuffer(), copy.getSound().getBuffer());
    EXPECT_EQ(original.getSound().getBuffer()->getSampleCount(),
              copy.getSound().getBuffer()->getSampleCount());
    EXPECT_EQ("short", copy.getLabel());

    // Copy construction is separate code from the assignment above, so it is checked on its own.
    zk::Sound constructed(original);
    EXPECT_NE(original.getSound().getBuffer(), constructed.getSound().getBuffer());
    constructed.play();
    EXPECT_EQ(sf::Sound::Playing, constructed.getStatus());
    original.stop();  // the copy plays on
    EXPECT_EQ(sf::Sound::Playing, constructed.getStatus());
}

TEST(Music, StreamsPausesAndRestarts) {
    zk::Music music;
    EXPECT_EQ("[Undefined]", music.getLabel());
    EXPECT_EQ(-1, music.loadMusic("no-such-file.ogg"));
    // sf::Music reads from the file while it plays, so the file has to stay in place until the
    // music stops.
    ASSERT_EQ(0, music.loadMusic(writeTone("tune.wav", 330, 3)));
    music.play(true);
    EXPECT_EQ(sf::Music::Playing, music.getMusic()->getStatus());
    EXPECT_TRUE(music.getMusic()->getLoop());
    waitFor(100);
    music.pause();
    EXPECT_EQ(sf::Music::Paused, music.getMusic()->getStatus());
    music.stop();
    EXPECT_EQ(sf::Music::Stopped, music.getMusic()->getStatus());
    music.play(false);
    // The loop setting follows the latest play() call and does not linger from the first.
    EXPECT_FALSE(music.getMusic()->getLoop());
    EXPECT_LT(music.getMusic()->getPlayingOffset().asSeconds(), 1.0f);  // from the beginning
    music.stop();
}
