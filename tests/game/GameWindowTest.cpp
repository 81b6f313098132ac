// The game program end to end in a real window: xdotool plays it, `import` takes screenshots, and
// the checks read their pixels and the program's log. The screenshots are kept as test output.

#include "TestSupport.h"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>  // kill, SIGKILL
#include <fcntl.h>  // open
#include <cstdio>   // popen
#include <cstdlib>  // mkdtemp, std::system
#include <functional>
#include <string>
#include <sys/stat.h>  // mkdir
#include <sys/wait.h>  // waitpid
#include <thread>
#include <unistd.h>  // fork, execve, chdir, symlink, environ
#include <vector>

namespace {

using Pick = std::function<bool(sf::Color)>;

bool green(sf::Color c) { return c.g > 120 && c.r < 80 && c.b < 80; }
bool cyan(sf::Color c) { return c.g > 120 && c.b > 120 && c.r < 80; }
bool yellow(sf::Color c) { return c.r > 120 && c.g > 120 && c.b < 80; }
bool red(sf::Color c) { return c.r > 120 && c.g < 60 && c.b < 60; }
bool blue(sf::Color c) { return c.b > 120 && c.r < 80 && c.g < 80; }

// The standard output of a command, without a final newline.
std::string output(const std::string &command) {
    std::string text;
    FILE *p = popen(command.c_str(), "r");
    if (!p) return text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) text += buffer;
    pclose(p);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void xdotool(const std::string &args) { std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Region {
    int x0, y0, x1, y1;
};

int differingPixels(const sf::Image &a, const sf::Image &b) {
    if (a.getSize() != b.getSize()) return -1;
    int n = 0;
    for (unsigned y = 0; y < a.getSize().y; y++) {
        for (unsigned x = 0; x < a.getSize().x; x++) n += a.getPixel(x, y) != b.getPixel(x, y);
    }
    return n;
}

int countIn(const sf::Image &image, Region r, const Pick &pick) {
    int n = 0;
    for (int y = std::max(0, r.y0); y < std::min<int>(r.y1, image.getSize().y); y++) {
        for (int x = std::max(0, r.x0); x < std::min<int>(r.x1, image.getSize().x); x++)
            n += pick(image.getPixel(x, y));
    }
    return n;
}

class GameWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::keepGraphicsDriverLoaded();
        char folder_name[] = "game-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder_name));
        folder = folder_name;
        zktest::writeFile(folder + "/zk-config.txt",
                          "font_file:" + zktest::sourcePath("zk-font.ttf") + ",\n");
        ASSERT_EQ(0, symlink(zktest::sourcePath("sprites").c_str(), (folder + "/sprites").c_str()));
        ASSERT_EQ(0, symlink(zktest::sourcePath("sounds").c_str(), (folder + "/sounds").c_str()));
        mkdir(ZK_TEST_OUTPUT_DIR, 0755);
    }
    void TearDown() override {
        std::system("xdotool keyup d keyup s mouseup 1 >/dev/null 2>&1");
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Starts the game in the test's folder with the given ZELKOR_ settings (none else are passed on).
    void launch(const std::vector<std::string> &settings = {"ZELKOR_CONFIG=zk-config.txt"}) {
        std::vector<std::string> env_text = settings;
        // The OpenGL driver is unloaded when the game closes its window, and the leak checker of a
        // sanitizer build then cannot tell the driver's leaks from the game's; the headless game
        // tests check the game's own memory.
        std::string asan = "ASAN_OPTIONS=detect_leaks=0";
        for (char **p = environ; *p; p++) {
            std::string entry = *p;
            if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
                asan = entry + ":detect_leaks=0";
            } else if (entry.rfind("ZELKOR_", 0) != 0) {
                env_text.push_back(entry);
            }
        }
        env_text.push_back(asan);
        std::vector<char *> env;
        for (std::string &entry : env_text) env.push_back(&entry[0]);
        env.push_back(nullptr);
        char *const argv[] = {const_cast<char *>(ZK_GAME_BINARY), nullptr};
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            // What the game says on standard error is what a player sees in the terminal.
            int error_file = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (error_file < 0 || dup2(error_file, 2) < 0) _exit(125);
            execve(ZK_GAME_BINARY, argv, env.data());
            _exit(127);
        }
    }

    // Waits for the game's window to be mapped; fills window and its screen origin.
    bool findWindow() {
        for (int i = 0; i < 200; i++) {
            std::string id = output("xdotool search --onlyvisible --name '^Zelkor$' 2>/dev/null | head -1");
            if (!id.empty()) {
                window = id;
                std::string geometry = output("xdotool getwindowgeometry --shell " + id);
                size_t x = geometry.find("X="), y = geometry.find("Y=");
                if (x != std::string::npos && y != std::string::npos) {
                    origin_x = std::stoi(geometry.substr(x + 2));
                    origin_y = std::stoi(geometry.substr(y + 2));
                    return true;
                }
            }
            pause(50);
        }
        return false;
    }

    // Puts the pointer over the window, where keys then go. (--sync would hang when it is there
    // already, so poll instead.)
    void pointAt(int x, int y) {
        std::string want = "x:" + std::to_string(origin_x + x) + " y:" + std::to_string(origin_y + y) + " ";
        xdotool("mousemove " + std::to_string(origin_x + x) + " " + std::to_string(origin_y + y));
        for (int i = 0; i < 100 && output("xdotool getmouselocation").rfind(want, 0) != 0; i++) pause(10);
    }

    sf::Image shot(const std::string &name) {
        std::string path = std::string(ZK_TEST_OUTPUT_DIR) + "/game-" + name + ".png";
        std::system(("import -window " + window + " " + path + " >/dev/null 2>&1").c_str());
        sf::Image image;
        EXPECT_TRUE(image.loadFromFile(path)) << path;
        return image;
    }

    // Screenshots until done holds for one, or some half a minute has passed; the last is kept.
    sf::Image shotWhen(const std::string &name, const std::function<bool(const sf::Image &)> &done) {
        sf::Image image;
        for (int i = 0; i < 150; i++) {
            image = shot(name);
            if (done(image)) break;
            pause(100);
        }
        return image;
    }

    // Waits for the program to end; its exit status, or -1 after timeout.
    int waitExit(std::chrono::seconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            pause(20);
        }
        return -1;
    }

    // Polls screenshots until pick finds at least least pixels in region; false after a generous wait.
    bool waitForPixels(const std::string &name, Region region, const Pick &pick, int least) {
        for (int i = 0; i < 100; i++) {
            if (countIn(shot(name), region, pick) >= least) return true;
            pause(200);
        }
        return false;
    }

    // Replays a recording headless (in the same folder) and returns the screen text it ended with.
    std::string replayHeadless(const std::string &recording, const std::string &screen) {
        launch({"ZELKOR_CONFIG=headless-config.txt", "ZELKOR_REPLAY=" + recording, "ZELKOR_SCREEN=" + screen,
                "ZELKOR_LOG=" + screen + ".log"});
        int status = waitExit(std::chrono::seconds(120));
        EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "replay of " << recording;
        return zktest::readFile(folder + "/" + screen);
    }

    std::string folder;
    pid_t pid = -1;
    std::string window;
    int origin_x = 0, origin_y = 0;
};

}  // namespace

// Played the way a player with a touchpad and quick fingers plays: every key and click a tap.
TEST_F(GameWindowTest, PlayedWithTapsThroughStartMazePauseGameOverAndQuit) {
    launch();
    ASSERT_TRUE(findWindow()) << "no game window";
    pointAt(700, 500);

    const Region whole{0, 0, 1024, 768};
    const Region display_rows{0, 0, 1024, 96};
    const Region maze_rows{0, 96, 1024, 768};
    const Region middle{100, 200, 924, 568};
    const Region start_cell{0, 96, 90, 192};

    // The start screen: the yellow title in the middle, no maze.
    sf::Image start =
        shotWhen("1-start", [&](const sf::Image &i) { return countIn(i, middle, yellow) > 500; });
    EXPECT_GT(countIn(start, middle, yellow), 500);
    EXPECT_EQ(0, countIn(start, whole, green));

    // P: the maze in green below the displays' own rows, Health in red and Mana in blue above it,
    // the hero whole in its start cell, and the reticle already under the pointer.
    xdotool("key p");
    sf::Image maze = shotWhen("2-maze", [&](const sf::Image &i) {
        return countIn(i, whole, green) > 20000 && countIn(i, start_cell, cyan) > 30;
    });
    EXPECT_GT(countIn(maze, whole, green), 20000);
    EXPECT_EQ(0, countIn(maze, display_rows, green)) << "no wall in the displays' rows";
    EXPECT_GT(countIn(maze, display_rows, red), 30);
    EXPECT_GT(countIn(maze, display_rows, blue), 30);
    EXPECT_GT(countIn(maze, start_cell, cyan), 30);
    EXPECT_GT(countIn(maze, Region{680, 480, 720, 540}, red), 10) << "the reticle under the pointer";

    // Taps of D walk the hero out of its start cell, one cell a tap.
    xdotool("key --delay 150 d d d d d d d d d d d d");
    sf::Image walked =
        shotWhen("3-walked", [&](const sf::Image &i) { return countIn(i, start_cell, cyan) == 0; });
    EXPECT_EQ(0, countIn(walked, start_cell, cyan)) << "the hero left its start cell";
    EXPECT_GT(countIn(walked, Region{60, 96, 300, 192}, cyan), 30) << "the hero further along the corridor";

    // A tap of E casts a spell: the Mana display counts down from 10 to 9, so its number has fewer
    // blue pixels (its box keeps its width).
    pointAt(900, 150);
    int mana_blue = countIn(walked, display_rows, blue);
    xdotool("key e");
    sf::Image spell = shotWhen("4-spell", [&](const sf::Image &i) {
        int now = countIn(i, display_rows, blue);
        return now > 30 && now < mana_blue;
    });
    EXPECT_LT(countIn(spell, display_rows, blue), mana_blue);
    // The spell lives 30 steps, the time the attack timer needs: then a quick click shoots an arrow.
    shotWhen("4-spell-gone", [&](const sf::Image &i) { return countIn(i, maze_rows, blue) == 0; });
    xdotool("click 1");

    // F10 pauses: the maze stays and the middle of the window says so; a key resumes.
    xdotool("key F10");
    sf::Image paused = shotWhen("5-paused", [&](const sf::Image &i) {
        return countIn(i, Region{300, 360, 724, 440}, yellow) > 200;
    });
    EXPECT_GT(countIn(paused, Region{300, 360, 724, 440}, yellow), 200) << "PAUSED in the middle";
    EXPECT_GT(countIn(paused, whole, green), 10000) << "the maze behind it";
    xdotool("key space");
    shotWhen("5-resumed", [&](const sf::Image &i) {
        return countIn(i, Region{300, 360, 724, 440}, yellow) == 0;
    });

    // Q: the game-over screen in the middle of the window, then the start screen, exactly as it
    // first was.
    xdotool("key q");
    sf::Image over =
        shotWhen("6-gameover", [&](const sf::Image &i) { return countIn(i, middle, red) > 500; });
    EXPECT_GT(countIn(over, middle, red), 500);
    sf::Image again = shotWhen("7-start-again", [&](const sf::Image &i) {
        return countIn(i, middle, yellow) > 500 && countIn(i, whole, green) == 0 &&
               countIn(i, middle, red) == 0;
    });
    EXPECT_EQ(0, countIn(again, whole, green)) << "the maze is gone";
    EXPECT_EQ(0, countIn(again, display_rows, blue)) << "the displays are gone";
    EXPECT_EQ(0, differingPixels(start, again)) << "the start screen as it first was";

    // Q on the start screen ends the program normally.
    xdotool("key q");
    int status = waitExit(std::chrono::seconds(20));
    ASSERT_NE(-1, status) << "the game did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));

    // SFML's word that a virtual X server cannot sync stays off the player's terminal.
    std::string said = zktest::readFile(folder + "/stderr.txt");
    EXPECT_EQ(std::string::npos, said.find("vertical sync")) << said;
    std::vector<std::string> log = zktest::logMessages(folder + "/zelkor.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("** Game engine stopped **", log.back());
    EXPECT_TRUE(zktest::contains(log, "ResourceManager::loadSprite(): Sprite 'gameover' loaded."));
    // The clicked arrow asked for collision events, which the world refuses with a line at a finer
    // level than the default: a player's log is not filled with one line per arrow.
    EXPECT_FALSE(zktest::contains(log, "WorldManager::isValid(): Event zk-collision handled automatically."));
}

// A session played in the window and recorded replays headless to the very screen the window
// showed last: once ended by a termination signal in the middle of play, once by Q and Q.
TEST_F(GameWindowTest, RecordedSessionsReplayHeadlessToTheSameScreen) {
    zktest::writeFile(folder + "/headless-config.txt", "headless:true,\n");
    const Region whole{0, 0, 1024, 768};
    const Region middle{100, 200, 924, 568};
    const Region top_rows{0, 0, 1024, 96};

    // Start, P, walking, clicks, then SIGTERM while the saucers fly.
    launch({"ZELKOR_CONFIG=zk-config.txt", "ZELKOR_RECORD=killed.zkrec", "ZELKOR_SCREEN=killed-window.txt"});
    ASSERT_TRUE(findWindow()) << "no game window";
    pointAt(700, 500);
    ASSERT_TRUE(waitForPixels("rec-start", middle, yellow, 500)) << "the start screen";
    xdotool("key p");
    ASSERT_TRUE(waitForPixels("rec-maze", whole, green, 20000)) << "the maze";
    xdotool("keydown d");
    pause(800);
    xdotool("keyup d");
    pointAt(600, 400);
    xdotool("click 1");
    pause(300);
    pointAt(300, 500);
    xdotool("click 3");
    pause(300);
    kill(pid, SIGTERM);
    int status = waitExit(std::chrono::seconds(60));
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "the game did not end on SIGTERM";
    EXPECT_EQ(SIGTERM, WEXITSTATUS(status));

    std::string window_screen = zktest::readFile(folder + "/killed-window.txt");
    ASSERT_FALSE(window_screen.empty());
    EXPECT_NE(std::string::npos, window_screen.find("############")) << "the maze is on the last screen";
    EXPECT_NE(std::string::npos, window_screen.find("| Health ")) << "the last screen is in play";
    EXPECT_EQ(window_screen, replayHeadless("killed.zkrec", "killed-replay-1.txt"));
    EXPECT_EQ(window_screen, replayHeadless("killed.zkrec", "killed-replay-2.txt"));
    std::string recording = zktest::readFile(folder + "/killed.zkrec");
    EXPECT_NE(std::string::npos, recording.find("key P pressed"));
    EXPECT_NE(std::string::npos, recording.find("mouse clicked left"));

    // Start, P, walking, then Q for the game-over screen and Q on the start screen again.
    launch({"ZELKOR_CONFIG=zk-config.txt", "ZELKOR_RECORD=quit.zkrec", "ZELKOR_SCREEN=quit-window.txt"});
    ASSERT_TRUE(findWindow()) << "no game window";
    pointAt(700, 500);
    ASSERT_TRUE(waitForPixels("rec-start-2", middle, yellow, 500));
    xdotool("key p");
    ASSERT_TRUE(waitForPixels("rec-maze-2", whole, green, 20000));
    xdotool("keydown d");
    pause(500);
    xdotool("keyup d");
    xdotool("key q");
    ASSERT_TRUE(waitForPixels("rec-gameover", middle, red, 500)) << "the game-over screen";
    bool start_again = false;
    for (int i = 0; i < 100 && !start_again; i++) {
        sf::Image again = shot("rec-start-again");
        start_again = countIn(again, middle, yellow) > 500 && countIn(again, top_rows, blue) == 0;
        if (!start_again) pause(200);
    }
    ASSERT_TRUE(start_again) << "the start screen came back";
    xdotool("key q");
    status = waitExit(std::chrono::seconds(60));
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "the game did not end on Q";
    EXPECT_EQ(0, WEXITSTATUS(status));

    window_screen = zktest::readFile(folder + "/quit-window.txt");
    ASSERT_FALSE(window_screen.empty());
    EXPECT_EQ(window_screen, replayHeadless("quit.zkrec", "quit-replay-1.txt"));
    EXPECT_EQ(window_screen, replayHeadless("quit.zkrec", "quit-replay-2.txt"));
}
