// The engine used as another project uses it: installed headers compile on their own, and the
// examples build against the install (through its CMake package and through pkg-config) and run.

#include "PackageFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>  // kill, SIGTERM
#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The headers the C++ library brings: an installed header may include these, SFML's and its
// neighbours in include/zk, nothing else.
bool standardHeader(const std::string &name) {
    return name.find('/') == std::string::npos && name.find('.') == std::string::npos;
}

std::string freshFolder(const std::string &stem) {
    std::string pattern = stem + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) return "";
    return fs::absolute(pattern).string();
}

const std::string STARS = "****************************************************";

TEST(InstalledPackage, EveryHeaderCompilesAloneAndIncludesOnlyInstalledFiles) {
    std::string output;
    ASSERT_EQ(0, zkpkg::installEngine(output)) << output;
    const fs::path zk_dir = fs::path(zkpkg::PREFIX) / "include" / "zk";
    ASSERT_TRUE(fs::is_regular_file(zk_dir / "zk.h"));
    ASSERT_TRUE(fs::is_regular_file(fs::path(zkpkg::PREFIX) / "share" / "zelkor" / "zk-font.ttf"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(zkpkg::PREFIX) / "share" / "zelkor" / "tilesets" / "dejavu-12x24.png"));

    const std::string folder = freshFolder("headers");
    std::vector<std::string> headers;
    std::string sources;
    const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const fs::directory_entry &entry : fs::directory_iterator(zk_dir)) {
        const std::string name = entry.path().filename().string();
        headers.push_back(name);
        for (const std::string &line : zktest::readLines(entry.path().string())) {
            std::smatch m;
            if (!std::regex_search(line, m, include_line)) continue;
            const std::string included = m[2];
            if (m[1] == "\"") {
                EXPECT_TRUE(fs::is_regular_file(zk_dir / included)) << name << " includes " << included;
            } else {
                // The window library stays behind the engine's seam: a game that wants it includes it.
                EXPECT_TRUE(standardHeader(included)) << name << " includes <" << included << ">";
            }
        }
        // One translation unit per header, so each must bring everything it needs itself.
        const std::string source = folder + "/" + entry.path().stem().string() + ".cpp";
        zktest::writeFile(source, "#include <zk/" + name + ">\n");
        sources += " " + zkpkg::quoted(source);
    }
    ASSERT_GT(headers.size(), 20u);
    // The umbrella header brings every other one.
    std::vector<std::string> umbrella = zktest::readLines((zk_dir / "zk.h").string());
    for (const std::string &name : headers) {
        if (name == "zk.h") continue;
        EXPECT_NE(umbrella.end(), std::find(umbrella.begin(), umbrella.end(), "#include \"" + name + "\""))
            << name << " is missing from zk.h";
    }

    // Only the install's include folder: a header that leaned on the source tree would fail here.
    // Two compilers at a time, eight headers each.
    std::string compile = "printf '%s\\n'" + sources + " | xargs -P 2 -n 8 " +
                          zkpkg::quoted(ZK_CXX_COMPILER) + " -std=c++17 -fsyntax-only -Wall -Wextra -I" +
                          zkpkg::quoted(zkpkg::PREFIX + "/include");
    EXPECT_EQ(0, zkpkg::run(compile, output)) << output;
}

TEST(InstalledPackage, ExamplesBuildWithFindPackageAndRunHeadless) {
    std::string output;
    const std::string ship = zkpkg::buildExample("ship", output);
    ASSERT_FALSE(ship.empty()) << output;
    const std::string chase = zkpkg::buildExample("chase", output);
    ASSERT_FALSE(chase.empty()) << output;
    const std::string framed = zkpkg::buildExample("framed", output);
    ASSERT_FALSE(framed.empty()) << output;
    const std::string rogue = zkpkg::buildExample("rogue", output);
    ASSERT_FALSE(rogue.empty()) << output;
    const std::string prompt = zkpkg::buildExample("prompt", output);
    ASSERT_FALSE(prompt.empty()) << output;
    const std::string widgets = zkpkg::buildExample("widgets", output);
    ASSERT_FALSE(widgets.empty()) << output;
    const std::string config = fs::absolute("headless.txt").string();
    zktest::writeFile(config, "headless:true,\nframe_time:10,\n");

    // The ship and the framed map run until they are stopped; a signal ends them through the normal
    // shut-down.
    struct Endless {
        const std::string &program;
        std::string name;
        std::string loaded;  // a log line that says the example found its files
    };
    for (const Endless &e : {Endless{ship, "ship", "ResourceManager::loadSprite(): Sprite 'ship' loaded."},
                             Endless{framed, "framed", "ResourceManager::loadSprite(): Sprite 'tree' loaded."},
                             Endless{rogue, "rogue", "Rogue: title picture loaded."},
                             Endless{prompt, "prompt", "Prompt: asking for a name."},
                             Endless{widgets, "widgets", "Widgets: every widget on one screen."}}) {
        const std::string folder = zktest::sourcePath("examples/" + e.name);
        const std::string log = fs::absolute(e.name + ".log").string();
        zkpkg::Program program(e.program, folder, config, log);
        ASSERT_GT(program.id(), 0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!zkpkg::catches(program.id(), SIGTERM) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(0, kill(program.id(), SIGTERM));
        int status = program.waitExit(std::chrono::seconds(60));
        ASSERT_TRUE(WIFEXITED(status)) << e.name << " status " << status;
        EXPECT_EQ(0, WEXITSTATUS(status)) << e.name;
        std::vector<std::string> lines = zktest::logMessages(log);
        EXPECT_TRUE(zktest::contains(lines, e.loaded)) << e.name << "\n" << output;
        ASSERT_FALSE(lines.empty()) << e.name;
        EXPECT_EQ("** Game engine stopped **", lines.back()) << e.name;
    }
    // The chase ends by itself after its title sequence and three catches.
    {
        const std::string folder = zktest::sourcePath("examples/chase");
        const std::string log = fs::absolute("chase.log").string();
        zkpkg::Program program(chase, folder, config, log);
        int status = program.waitExit(std::chrono::seconds(240));
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(0, WEXITSTATUS(status));
        std::vector<std::string> lines = zktest::logMessages(log);
        const std::regex caught(R"(Chase: caught the runner 3 times in \d+ steps\.)");
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string &line) { return std::regex_match(line, caught); }));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("** Game engine stopped **", lines.back());
    }
}

TEST(InstalledPackage, PkgConfigBuildsTheShipWithGxx) {
    std::string output;
    ASSERT_EQ(0, zkpkg::installEngine(output)) << output;
    const std::string program = fs::absolute("ship-pc").string();
    std::string build =
        "export PKG_CONFIG_PATH=" + zkpkg::quoted(zkpkg::PREFIX + "/" + ZK_INSTALL_LIBDIR + "/pkgconfig") +
        "; " + zkpkg::quoted(ZK_CXX_COMPILER) + " -std=c++17 " +
        zkpkg::quoted(zktest::sourcePath("examples/ship/ship.cpp")) + " -o " + zkpkg::quoted(program) +
        " $(pkg-config --cflags --libs zelkor)";
    ASSERT_EQ(0, zkpkg::run(build, output)) << build << "\n" << output;

    // A missing sprite is refused with the log's reason and a failure status.
    const std::string config = fs::absolute("headless.txt").string();
    zktest::writeFile(config, "headless:true,\n");
    const std::string log = fs::absolute("ship-pc.log").string();
    zkpkg::Program run_here(program, fs::current_path().string(), config, log);
    int status = run_here.waitExit(std::chrono::seconds(60));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(1, WEXITSTATUS(status));
    std::vector<std::string> lines = zktest::logMessages(log);
    EXPECT_TRUE(zktest::contains(lines, "ResourceManager::loadSprite(): Loading sprite 'sprites/ship.txt'."));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("** Game engine stopped **", lines.back());
}

}  // namespace
