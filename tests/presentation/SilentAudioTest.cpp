// A build without SFML's audio (ZK_AUDIO off): sounds and music keep their interface, load as far
// as their files' checks go, and play silently with one log line however many play.

#include "GameManager.h"
#include "LogManager.h"
#include "Music.h"
#include "ResourceManager.h"
#include "Sound.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>  // std::count

namespace {

const char *const SILENT_LINE = "Sound: this build has no audio (ZK_AUDIO off): sounds and music are silent.";

TEST(SilentAudio, FilesAreCheckedAndPlayingIsSilentWithOneLogLine) {
    zktest::useHeadlessConfig();
    ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
    zk::ResourceManager &rm = zk::ResourceManager::getInstance();
    ASSERT_EQ(0, rm.loadSound(zktest::sourcePath("sounds/fire.wav"), "fire"));
    ASSERT_EQ(0, rm.loadMusic(zktest::sourcePath("sounds/start-music.wav"), "music"));
    zktest::writeFile("not-audio.wav", "RIFF....WAVEjunk");
    EXPECT_EQ(-1, rm.loadSound("not-audio.wav", "junk"));
    EXPECT_EQ(-1, rm.loadSound("missing.wav", "missing"));
    EXPECT_EQ(-1, rm.loadMusic(".", "folder"));

    zk::Sound *p_sound = rm.getSound("fire");
    ASSERT_NE(nullptr, p_sound);
    for (int i = 0; i < 5; i++) p_sound->play(i % 2 == 0);
    EXPECT_EQ(0, p_sound->getStatusCode());
    zk::Sound copy(*p_sound);
    copy.play();
    EXPECT_EQ("fire", copy.getLabel());
    zk::Music *p_music = rm.getMusic("music");
    ASSERT_NE(nullptr, p_music);
    p_music->play(true);
    p_music->pause();
    p_music->stop();
    EXPECT_EQ(nullptr, p_music->getMusic());
    zk::GameManager::getInstance().shutDown();

    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), SILENT_LINE));
    EXPECT_TRUE(zktest::contains(
        lines, "ResourceManager::loadSound(): Error! Cannot load sound from file 'missing.wav'."));
}

}  // namespace
