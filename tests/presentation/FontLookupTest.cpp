// Where the display looks for its font: the working directory, beside the program, then the
// installed data folders.

#include "FontLookup.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One row of the table below: places is the complete expected list in search order, and what is
// printed when the row fails.
struct PlacesCase {
    const char *what;
    std::string name, program_folder, data_folder;
    std::vector<std::string> places;
};

// Each expected list can be derived by hand. For the program folder /opt/game/bin, the sibling
// data folder is its parent plus share/zelkor, so /opt/game/share/zelkor; for /g the parent is the
// root, which gives /share/zelkor. Where that sibling equals the configured data folder, it is
// listed once.
TEST(FontLookup, PlacesInOrder) {
    const std::vector<PlacesCase> cases = {
        {"relative name",
         "zk-font.ttf",
         "/opt/game/bin",
         "/usr/local/share/zelkor",
         {"zk-font.ttf", "/opt/game/bin/zk-font.ttf", "/opt/game/share/zelkor/zk-font.ttf",
          "/usr/local/share/zelkor/zk-font.ttf"}},
        {"program installed beside the engine: its data folder once",
         "zk-font.ttf",
         "/usr/local/bin",
         "/usr/local/share/zelkor",
         {"zk-font.ttf", "/usr/local/bin/zk-font.ttf", "/usr/local/share/zelkor/zk-font.ttf"}},
        {"name with a folder",
         "fonts/f.ttf",
         "/g",
         "/d",
         {"fonts/f.ttf", "/g/fonts/f.ttf", "/share/zelkor/fonts/f.ttf", "/d/fonts/f.ttf"}},
        {"absolute name is only itself", "/fonts/f.ttf", "/g", "/d", {"/fonts/f.ttf"}},
        {"unknown program folder", "f.ttf", "", "/d", {"f.ttf", "/d/f.ttf"}},
        {"a tileset by its bare name, also in the installed tilesets",
         "t.png",
         "/g/bin",
         "/d",
         {"t.png", "/g/bin/t.png", "/g/share/zelkor/t.png", "/g/share/zelkor/tilesets/t.png", "/d/t.png",
          "/d/tilesets/t.png"}},
        {"a tileset with a folder is looked for as named", "tilesets/t.png", "", "/d",
         {"tilesets/t.png", "/d/tilesets/t.png"}},
    };
    for (const PlacesCase &c : cases) {
        // Whole vectors are compared, so a missing, extra or reordered place fails the row.
        EXPECT_EQ(c.places, zk::fontFilePlaces(c.name, c.program_folder, c.data_folder)) << c.what;
    }
}

TEST(FontLookup, FirstReadableRegularFileWins) {
    fs::create_directories("here/f.ttf");  // a folder of that name is not a font
    fs::create_directories("beside");
    fs::create_directories("data");
    zktest::writeFile("beside/f.ttf", "beside");
    zktest::writeFile("data/f.ttf", "data");
    // The first entry is a directory and the second does not exist, so both are passed over. The
    // third wins although data/f.ttf is readable too: order decides.
    EXPECT_EQ("beside/f.ttf",
              zk::firstReadableFile({"here/f.ttf", "missing/f.ttf", "beside/f.ttf", "data/f.ttf"}));
    EXPECT_EQ("data/f.ttf", zk::firstReadableFile({"missing/f.ttf", "data/f.ttf"}));
    EXPECT_EQ("", zk::firstReadableFile({"missing/f.ttf", "here/f.ttf"}));
    // An empty list is valid input and gives the same result as a list without a hit.
    EXPECT_EQ("", zk::firstReadableFile({}));
}

TEST(FontLookup, ProgramFolderHoldsTheRunningProgram) {
    const std::string folder = zk::programFolder();
    // The checks below mean nothing without a folder, so the test stops here.
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::path(folder).is_absolute());
}

TEST(FontLookup, NotedDataFolderStandsForTheConfiguredOne) {
    // Read before anything is noted, because the noted folder is state shared by the whole
    // process. The last note brings this value back, so tests that run later still see it.
    const std::string configured = zk::installedDataFolder();
    zk::noteInstalledDataFolder("/opt/games/share/zelkor");
    EXPECT_EQ("/opt/games/share/zelkor", zk::installedDataFolder());
    zk::noteInstalledDataFolder("");
    EXPECT_EQ(configured, zk::installedDataFolder());
}

}  // namespace
