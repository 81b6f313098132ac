// The examples built against the installed engine, run in a real window: each must find the
// installed font by itself and show its world. Screenshots are kept as test output.

#include "PackageFixture.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <csignal>  // kill, SIGTERM
#include <cstdio>   // popen
#include <cstdlib>  // mkdtemp, std::system
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>  // mkdir

namespace fs = std::filesystem;

namespace {

struct ExampleLook {
    std::string name;
    std::vector<std::string> sprites;
    // What the example's own characters look like once it plays.
    std::function<bool(sf::Color)> pick;
    // The font_file setting by which the run finds its font or tileset, empty for the default, and
    // the file that must be found from the installed package.
    std::string font_file = "";
    std::string installed_font = "zk-font.ttf";
    // The run's name among the tests, when it is not the example's.
    std::string run_name = "";
};

void PrintTo(const ExampleLook &look, std::ostream *os) { *os << look.name; }

std::string firstLine(const std::string &command) {
    std::string text;
    zkpkg::run(command, text);
    return text.substr(0, text.find('\n'));
}

int countPicked(const sf::Image &image, const std::function<bool(sf::Color)> &pick) {
    int n = 0;
    for (unsigned y = 0; y < image.getSize().y; y++) {
        for (unsigned x = 0; x < image.getSize().x; x++) n += pick(image.getPixel(x, y));
    }
    return n;
}

class PackageWindowTest : public ::testing::TestWithParam<ExampleLook> {};

TEST_P(PackageWindowTest, ExampleFindsTheInstalledFontAndDrawsItsWorld) {
    zktest::keepGraphicsDriverLoaded();
    const ExampleLook &look = GetParam();
    std::string output;
    const std::string built = zkpkg::buildExample(look.name, output);
    ASSERT_FALSE(built.empty()) << output;
    // Run where it was built, against an install put elsewhere than the engine was configured for:
    // the package tells the program where its font is. The folder it runs in holds the sprites and
    // nothing else.
    const std::string program = built;
    std::string folder = look.name + "-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(&folder[0]));
    folder = fs::absolute(folder).string();
    fs::create_directory(folder + "/sprites");
    for (const std::string &sprite : look.sprites) {
        fs::copy_file(zktest::sourcePath("examples/" + look.name + "/sprites/" + sprite),
                      folder + "/sprites/" + sprite);
    }
    // Slow steps keep the chase on screen (it ends by itself) while the screenshots are taken.
    zktest::writeFile(folder + "/zk-config.txt", "window_title:" + look.name + ",\nframe_time:50,\n" +
                                                     (look.font_file.empty() ? "" : "font_file:" + look.font_file + ",\n"));

    zkpkg::Program example(program, folder, "zk-config.txt");
    ASSERT_GT(example.id(), 0);
    std::string window;
    const std::string shot = std::string(ZK_TEST_OUTPUT_DIR) + "/example-" + look.name + ".png";
    mkdir(ZK_TEST_OUTPUT_DIR, 0755);
    int picked = 0;
    // However slow the machine, the window comes up and the example draws within the minute.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (picked < 20 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (window.empty()) {
            window = firstLine("xdotool search --onlyvisible --name '^" + look.name + "$' 2>/dev/null");
            continue;
        }
        if (std::system(("import -window " + window + " " + shot + " >/dev/null 2>&1").c_str()) != 0)
            continue;
        sf::Image image;
        if (image.loadFromFile(shot)) picked = countPicked(image, look.pick);
    }
    EXPECT_FALSE(window.empty()) << "no window titled " << look.name;
    EXPECT_GE(picked, 20) << "see " << shot;

    ASSERT_EQ(0, kill(example.id(), SIGTERM));
    int status = example.waitExit(std::chrono::seconds(60));
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    std::vector<std::string> lines = zktest::logMessages(folder + "/zelkor.log");
    const std::string installed = zkpkg::PREFIX + "/share/zelkor/" + look.installed_font;
    bool found = false;
    for (const std::string &line : lines) {
        found = found || line == "DisplayManager::startUp(): font from '" + installed + "'." ||
                (line.rfind("DisplayManager::startUp(): tileset of ", 0) == 0 &&
                 line.find("from '" + installed + "'.") != std::string::npos);
    }
    EXPECT_TRUE(found) << "the log names " << installed;
}

bool yellow(sf::Color c) { return c.r > 120 && c.g > 120 && c.b < 80; }
bool red(sf::Color c) { return c.r > 120 && c.g < 60 && c.b < 60; }
// The pond's own background.
bool deepBlue(sf::Color c) { return c == sf::Color(0, 40, 160); }

INSTANTIATE_TEST_SUITE_P(Examples, PackageWindowTest,
                         ::testing::Values(ExampleLook{"ship", {"ship.txt"}, yellow},
                                           ExampleLook{
                                               "chase", {"runner.txt", "chaser.txt", "wall.txt"}, red},
                                           ExampleLook{"framed", {"hero.txt", "tree.txt"}, deepBlue},
                                           // The bundled tileset, by its bare name, from the install.
                                           ExampleLook{"ship", {"ship.txt"}, yellow, "dejavu-12x24.png",
                                                       "tilesets/dejavu-12x24.png", "shipOnTheTileset"}),
                         [](const ::testing::TestParamInfo<ExampleLook> &info) {
                             return info.param.run_name.empty() ? info.param.name : info.param.run_name;
                         });

}  // namespace
