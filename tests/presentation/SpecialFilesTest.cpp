// Every reader of the engine refuses what is not a regular file (a device that never ends, a FIFO
// that would block at open, a symbolic link to either) at once, with a log line, and without
// taking memory for it.

#include "BuildOptions.h"
#include "Config.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Music.h"
#include "RecordingReader.h"
#include "ResourceManager.h"
#include "Sound.h"
#include "TestSupport.h"
#if ZK_HAS_WINDOW
#include "Tileset.h"
#endif

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/resource.h>  // getrusage
#include <sys/stat.h>      // mkfifo
#include <unistd.h>        // symlink
#include <vector>

#if ZK_HAS_WINDOW
#include <SFML/Graphics.hpp>
#endif

namespace {

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Reader {
    const char *name;
    // Reads path; returns what the reader returns (0 for success).
    std::function<int(const std::string &path)> read;
    // The start of the line the reader logs for a refused file.
    std::string refusal;
};

class SpecialFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::useHeadlessConfig();
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
        zk::LogManager::getInstance().setLogLevel(1);
        ASSERT_EQ(0, mkfifo("special-fifo", 0600));
        ASSERT_EQ(0, symlink("/dev/zero", "special-zero-link"));
    }
    void TearDown() override {
        zk::LogManager::getInstance().setLogLevel(0);
        if (zk::GameManager::getInstance().isStarted()) zk::GameManager::getInstance().shutDown();
    }
};

}  // namespace

TEST_F(SpecialFiles, EveryReaderRefusesDevicesFifosAndLinksToThem) {
    zk::ResourceManager &rm = zk::ResourceManager::getInstance();
    zk::Sound sound;
    zk::Music music;
    const Reader readers[] = {
        {"configuration",
         [](const std::string &path) {
             setenv("ZELKOR_CONFIG", path.c_str(), 1);
             return zk::Config::getInstance().readConfig().empty() ? -1 : 0;
         },
         "Config::readConfig(): Warning! '"},
        {"recording",
         [](const std::string &path) {
             zk::Recording recording;
             return zk::RecordingReader::readFile(path, recording);
         },
         "RecordingReader::readFile(): Error! recording '"},
        {"sprite", [&rm](const std::string &path) { return rm.loadSprite(path, "sprite"); },
         "ResourceManager::loadSprite(): Error! File '"},
        {"sound", [&sound](const std::string &path) { return sound.loadSound(path); },
         "Sound::loadSound(): Error! '"},
        {"music", [&music](const std::string &path) { return music.loadMusic(path); },
         "Music::loadMusic(): Error! '"},
#if ZK_HAS_WINDOW
        {"tileset",
         [](const std::string &path) {
             sf::Image tiles;
             return zk::Tileset::readTileImage(path, tiles);
         },
         "Tileset::loadFromFile(): Error! '"},
#endif
    };
    const long before = peakKilobytes();
    for (const Reader &reader : readers) {
        for (const std::string path : {"/dev/zero", "special-fifo", "special-zero-link"}) {
            EXPECT_EQ(-1, reader.read(path)) << reader.name << " " << path;
        }
    }
    const long grown_megabytes = (peakKilobytes() - before) / 1024;
    EXPECT_LT(grown_megabytes, 50);
    zk::GameManager::getInstance().shutDown();
    const std::vector<std::string> log = zktest::logMessages("zelkor.log");
    for (const Reader &reader : readers) {
        for (const std::string path : {"/dev/zero", "special-fifo", "special-zero-link"}) {
            std::string line = reader.refusal + path + "' is not a regular file";
            bool found = false;
            for (const std::string &message : log) found = found || message.rfind(line, 0) == 0;
            EXPECT_TRUE(found) << line;
        }
    }
}
