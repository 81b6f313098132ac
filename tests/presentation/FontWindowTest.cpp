// The display's font found by name in a real window start-up, and the failure that names every
// place tried.

#include "Config.h"
#include "DisplayManager.h"
#include "FontLookup.h"
#include "LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Each test starts the log and the display through startWith, then reads the outcome from the log
// file, since the font that was chosen shows only there.
class FontWindow : public ::testing::Test {
  protected:
    // Runs after a failed assertion too, so no window stays open for the next test. After
    // stopAndReadLog it stops both managers a second time.
    void TearDown() override {
        zk::DisplayManager::getInstance().shutDown();
        zk::LogManager::getInstance().shutDown();
    }
    int startWith(const std::string &config) {
        // The order matters: the configuration must be in place before it is loaded, and loaded
        // before the display starts and looks for font_file.
        zktest::useConfig(config);
        zk::Config::getInstance().loadConfig();
        // -2 keeps a log failure apart from the display's own -1, which one test expects.
        if (zk::LogManager::getInstance().startUp() != 0) return -2;
        int result = zk::DisplayManager::getInstance().startUp();
        zktest::keepGraphicsDriverLoaded();
        return result;
    }
    // The log, complete once the managers stopped.
    std::vector<std::string> stopAndReadLog() {
        zk::DisplayManager::getInstance().shutDown();
        zk::LogManager::getInstance().shutDown();
        return zktest::logMessages("zelkor.log");
    }
};

TEST_F(FontWindow, DefaultNameFoundInTheWorkingDirectory) {
    // Overwriting lets the test run again in a folder where an earlier copy remains; copy_file
    // would otherwise throw.
    std::filesystem::copy_file(zktest::sourcePath("zk-font.ttf"), "zk-font.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(0, startWith(""));
    EXPECT_TRUE(zktest::contains(stopAndReadLog(), "DisplayManager::startUp(): font from 'zk-font.ttf'."));
}

TEST_F(FontWindow, MissingFontNamesEveryPlaceTried) {
    EXPECT_EQ(-1, startWith("font_file:no-such-font.ttf,\n"));
    const std::string program = zk::programFolder();
    const std::string data = zk::installedDataFolder();
    std::vector<std::string> lines = stopAndReadLog();
    EXPECT_TRUE(zktest::contains(
        lines, "DisplayManager::startUp(): Unable to load font from file 'no-such-font.ttf'."));
    std::string tried;
    // Builds the quoted list as the message spells it, such as 'a', '/p/a', with the comma only
    // from the second place on.
    for (const std::string &place : zk::fontFilePlaces("no-such-font.ttf", program, data))
        tried += (tried.empty() ? "'" : ", '") + place + "'";
    EXPECT_TRUE(zktest::contains(
        lines, "DisplayManager::startUp(): Error! font file not found; tried " + tried + "."))
        << tried;
    // The test program sits in the build tree, never in an installation.
    EXPECT_NE(std::string::npos, tried.find("'" + program + "/no-such-font.ttf'"));
    // The list above comes from fontFilePlaces itself, so it cannot show a place that function
    // leaves out; this looks for the data folder directly.
    EXPECT_NE(std::string::npos, tried.find("'" + data + "/no-such-font.ttf'"));
}

}  // namespace
