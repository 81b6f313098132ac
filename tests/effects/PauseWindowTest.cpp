// The pause key freezes the real game loop until another key is pressed.

#include "Pause.h"

#include "DisplayManager.h"
#include "EventKeyboard.h"
#include "EventStep.h"
#include "Game.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Shape.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <sys/resource.h>  // getrusage
#include <unistd.h>        // symlink

#include <algorithm>  // std::count, std::equal
#include <atomic>
#include <chrono>
#include <cmath>    // std::floor
#include <csignal>  // std::signal, kill, SIGTERM
#include <cstdlib>  // std::system
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<int> steps{0};
// Set by a test's player thread when it is done with the game: the counter ends it at its next step.
std::atomic<bool> finished{false};
// What the window showed at each step event, row by row.
std::vector<std::string> screens;

// Counts steps and ends the game after a given number.
class StepCounter : public zk::Object {
  public:
    explicit StepCounter(int init_last_step) : last_step(init_last_step) { registerInterest(zk::STEP_EVENT); }
    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        screens.push_back(zk::DisplayManager::getInstance().getScreenText());
        if (++steps >= last_step || finished) zk::GameManager::getInstance().setGameOver(true);
        return 1;
    }
    int last_step;
};

void xdotool(const std::string &args) { std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }

void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Waits (bounded) for a line in the log.
bool waitForLogLine(const std::string &text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (zktest::contains(zktest::logMessages("zelkor.log"), text)) return true;
        waitMs(5);
    }
    return false;
}

// Starts the engine in a window with a pause on F10 and the log written line by line (the loop
// stands still while paused), and puts the pointer over the window: keys go where the pointer is,
// as there is no window manager to give focus.
void startWithPause() {
    zktest::keepGraphicsDriverLoaded();
    zktest::useConfig("font_file:" + zktest::sourcePath("zk-font.ttf") + ",\n");
    ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
    zk::LogManager::getInstance().setLogLevel(1);
    zk::LogManager::getInstance().setFlush(true);
    steps = 0;
    finished = false;
    screens.clear();
    new zk::Pause(zk::Keyboard::F10);
    sf::Vector2i origin = zk::DisplayManager::getInstance().getWindow()->getPosition();
    xdotool("mousemove " + std::to_string(origin.x + 500) + " " + std::to_string(origin.y + 400));
}

}  // namespace

TEST(PauseWindow, PauseKeyStopsStepsUntilAnotherKey) {
    startWithPause();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    zk::GameManager &gm = zk::GameManager::getInstance();
    new StepCounter(60);

    int at_pause = -1, after_wait = -1;
    std::thread player([&] {
        while (steps < 10) waitMs(5);
        xdotool("key F10");
        waitMs(300);
        at_pause = steps;
        waitMs(600);  // some 18 frames: none may pass while paused
        after_wait = steps;
        xdotool("key space");
    });
    gm.run();  // returns once the counter has seen its steps after the resume
    player.join();
    gm.shutDown();

    EXPECT_GE(at_pause, 10);
    EXPECT_EQ(at_pause, after_wait);
    EXPECT_EQ(60, steps);
    auto lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "Pause::Pause(): Pause enabled.  Press any other key to resume."));
    EXPECT_TRUE(zktest::contains(lines, "Pause::eventHandler(): Game paused."));
    EXPECT_TRUE(zktest::contains(lines, "Pause::eventHandler(): Game resumed."));

    // The step in which the pause came (and went) found the window saying so, in its middle.
    int paused_screens = 0;
    for (const std::string &text : screens) {
        size_t at = text.find("PAUSED");
        if (at == std::string::npos) continue;
        paused_screens++;
        EXPECT_EQ(12u, at / 81) << text;  // 80 columns and a newline a row
        EXPECT_NE(std::string::npos, text.find("Press any key to resume", at)) << text;
    }
    EXPECT_EQ(1, paused_screens);
}

TEST(PauseWindow, PauseCostsAlmostNoProcessorAndAStopSignalEndsIt) {
    startWithPause();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    zk::GameManager &gm = zk::GameManager::getInstance();
    auto previous = std::signal(SIGTERM, zk::doShutDown);
    new StepCounter(1 << 30);

    std::atomic<bool> run_ended{false};
    bool paused = false;
    double cpu = -1, wall = -1;
    int steps_before = -1, steps_after = -1;
    std::thread player([&] {
        while (steps < 5) waitMs(5);
        xdotool("key F10");
        paused = waitForLogLine("Pause::eventHandler(): Game paused.");
        // The processor time the whole process takes over a second of pause.
        steps_before = steps;
        double cpu_start = cpuSeconds();
        auto wall_start = std::chrono::steady_clock::now();
        waitMs(1000);
        cpu = cpuSeconds() - cpu_start;
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        steps_after = steps;
        kill(getpid(), SIGTERM);
        // Should the signal not end the pause, a key does, so the test fails rather than hangs.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!run_ended && std::chrono::steady_clock::now() < deadline) waitMs(5);
        if (!run_ended) xdotool("key space");
    });
    gm.run();
    run_ended = true;
    player.join();
    std::signal(SIGTERM, previous);
    int stop_signal = gm.getStopSignal();
    gm.shutDown();

    ASSERT_TRUE(paused);
    EXPECT_EQ(steps_before, steps_after);
    // A spinning pause takes most of a core; the audio and rendering threads of an idle process take
    // a few per cent, more on a busy machine, and several times that under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
    const double max_share = 0.5;
#else
    const double max_share = 0.15;
#endif
    EXPECT_LT(cpu, max_share * wall) << cpu << " s of processor in " << wall << " s of pause";
    EXPECT_EQ(SIGTERM, stop_signal);
    auto lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "Pause::eventHandler(): Stop signal while paused."));
    EXPECT_TRUE(zktest::contains(lines, "doShutDown(): Signal is 15.  Shutting down."));
}

// Every press of the pause key a game is sent, as a repeat or not.
class PauseKeyPresses : public zk::Object {
  public:
    PauseKeyPresses() {
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::KEYBOARD_EVENT);
    }
    int eventHandler(const zk::Event *p_event) override {
        auto *p_key = dynamic_cast<const zk::EventKeyboard *>(p_event);
        if (!p_key || p_key->getKey() != zk::Keyboard::F10 || p_key->getKeyboardAction() != zk::KEY_PRESSED)
            return 0;
        repeats.push_back(p_key->isRepeat());
        return 1;
    }
    std::vector<bool> repeats;
};

// The pause reads the window's keys itself, the pause key's release among them: the input manager
// must not take that key's next press for its auto-repeat.
TEST(PauseWindow, ThePauseKeysNextPressIsAFirstPress) {
    startWithPause();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    PauseKeyPresses *p_presses = new PauseKeyPresses();
    auto times = [](const std::string &line) {
        auto lines = zktest::logMessages("zelkor.log");
        return std::count(lines.begin(), lines.end(), line);
    };
    const std::string resumed = "Pause::eventHandler(): Game resumed.";
    for (int pause = 1; pause <= 2; pause++) {
        // Both keys are sent before the step that reads them: the pause waits inside it for the second.
        xdotool("key F10 key space");
        for (int turn = 0; turn < 500 && times(resumed) < pause; turn++) {
            waitMs(10);
            zk::InputManager::getInstance().getInput();
        }
        EXPECT_EQ(pause, times("Pause::eventHandler(): Game paused."));
        EXPECT_EQ(pause, times(resumed));
    }
    EXPECT_EQ((std::vector<bool>{false, false}), p_presses->repeats);
    zk::GameManager::getInstance().shutDown();
}

// Draws a red square between cells and a line of text every step, as a game's picture does.
class Picture : public zk::Object {
  public:
    Picture() {
        setSolidness(zk::SPECTRAL);
        square.setColor(255, 0, 0);
        square.setSize(40);
    }
    int draw() override {
        square.draw(zk::Vector(20.5f, 6.5f));
        return zk::DisplayManager::getInstance().drawString(zk::Vector(40, 12), "SCORE 1234567",
                                                            zk::CENTER_JUSTIFIED, zk::GREEN);
    }
    zk::Shape square;
};

// The paused window shows the frame the player saw, the square between cells included, and the
// notice covers none of the game's text.
TEST(PauseWindow, ThePausedFrameIsTheFrameThePlayerSaw) {
    startWithPause();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    zk::GameManager &gm = zk::GameManager::getInstance();
    new Picture();
    new StepCounter(40);
    std::thread player([&] {
        while (steps < 10) waitMs(5);
        xdotool("key F10");
        // The loop is held inside the pause: the window shows the paused frame until the key.
        EXPECT_TRUE(waitForLogLine("Pause::eventHandler(): Game paused."));
        std::system(("import -window root " + std::string("paused.png") + " >/dev/null 2>&1").c_str());
        xdotool("key space");
    });
    gm.run();
    player.join();
    gm.shutDown();

    sf::Image image;
    ASSERT_TRUE(image.loadFromFile("paused.png"));
    int red = 0;
    for (unsigned y = 0; y < image.getSize().y; y++) {
        for (unsigned x = 0; x < image.getSize().x; x++) {
            sf::Color c = image.getPixel(x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60) red++;
        }
    }
    EXPECT_GT(red, 400) << "the square drawn before the pause is in the paused frame";
    for (const std::string &text : screens) {
        if (text.find("PAUSED") == std::string::npos) continue;
        EXPECT_NE(std::string::npos, text.find("SCORE 1234567")) << text;
    }
}

namespace {

// Starts play with P a few steps in and then sends the saucers away, so that the maze stands still.
class MazeScript : public zk::Object {
  public:
    MazeScript() {
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::STEP_EVENT);
    }
    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        if (steps == 3) {
            zk::EventKeyboard p;
            p.setKey(zk::Keyboard::P);
            p.setKeyboardAction(zk::KEY_PRESSED);
            zk::InputManager::getInstance().onEvent(&p);
        }
        if (steps == 5)
            zk::WorldManager::getInstance().markForDelete(
                zk::WorldManager::getInstance().objectsOfType("Enemy"));
        return 1;
    }
};

// The pixels of cell (column, row) of the default 80 x 24 grid: its edges rounded as the display
// rounds them.
sf::IntRect cellPixels(int column, int row) {
    auto edge = [](float at) { return static_cast<int>(std::floor(at + 0.5f)); };
    int left = edge(column * 12.8f), right = edge((column + 1) * 12.8f);
    return sf::IntRect(left, row * 32, right - left, 32);
}

// The window's part of a screenshot of the whole screen.
sf::Image windowPart(const std::string &file, sf::Vector2i origin) {
    sf::Image root, window;
    EXPECT_TRUE(root.loadFromFile(file)) << file;
    window.create(1024, 768);
    if (root.getSize().x >= static_cast<unsigned>(origin.x) + 1024 &&
        root.getSize().y >= static_cast<unsigned>(origin.y) + 768)
        window.copy(root, 0, 0, sf::IntRect(origin.x, origin.y, 1024, 768));
    return window;
}

}  // namespace

// The maze game in its window, on its start screen and in play: walls sit on whole cells (every
// green pixel lies in a cell the screen grid gives a '#'), and F10 shows the very frame the player
// was looking at, every cell that the notice leaves alone the same to the pixel, the title
// readable.
TEST(PauseWindow, TheGamesPictureStaysOnTheGridAndPausingKeepsIt) {
    symlink(zktest::sourcePath("sprites").c_str(), "sprites");
    symlink(zktest::sourcePath("sounds").c_str(), "sounds");
    for (bool play : {false, true}) {
        SCOPED_TRACE(play ? "in play" : "on the start screen");
        startWithPause();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        zk::GameManager &gm = zk::GameManager::getInstance();
        loadGameResources();
        createStartScreen();
        if (play) new MazeScript();
        // The game runs until the player thread is done: screenshots take long on a loaded machine.
        new StepCounter(1 << 30);
        sf::Vector2i origin = zk::DisplayManager::getInstance().getWindow()->getPosition();
        // The reticle (between cells, under the pointer) in the empty corridor right of the hero.
        xdotool("mousemove " + std::to_string(origin.x + 140) + " " + std::to_string(origin.y + 150));
        size_t shown_before = 0;
        std::thread player([&] {
            while (steps < 20) waitMs(5);
            // On a loaded machine the reticle may still be on its way to the pointer: the picture
            // counts once two screenshots in a row agree.
            sf::Image last, now;
            for (int i = 0; i < 50; i++) {
                shown_before = static_cast<size_t>(steps.load());
                std::system("import -window root before.png >/dev/null 2>&1");
                now.loadFromFile("before.png");
                if (i > 0 && now.getSize() == last.getSize() &&
                    std::equal(now.getPixelsPtr(), now.getPixelsPtr() + now.getSize().x * now.getSize().y * 4,
                               last.getPixelsPtr()))
                    break;
                last = now;
            }
            xdotool("key F10");
            EXPECT_TRUE(waitForLogLine("Pause::eventHandler(): Game paused."));
            std::system("import -window root paused.png >/dev/null 2>&1");
            xdotool("key space");
            waitForLogLine("Pause::eventHandler(): Game resumed.");
            finished = true;
        });
        gm.run();
        player.join();
        gm.shutDown();

        // The screens shown from the first screenshot to the paused one: the picture stands still
        // but for the hero's animation, whose cells are left out.
        std::vector<std::string> shown;
        for (size_t i = shown_before > 0 ? shown_before - 1 : 0; i < screens.size(); i++) {
            shown.push_back(screens[i]);
            if (screens[i].find("PAUSED") != std::string::npos) break;
        }
        ASSERT_GE(shown.size(), 2u);
        const std::string &before_text = shown.front();
        const std::string &paused_text = shown.back();
        ASSERT_NE(std::string::npos, paused_text.find("PAUSED"));
        ASSERT_EQ(static_cast<size_t>(24 * 81), before_text.size());
        sf::Image before = windowPart("before.png", origin);
        sf::Image paused = windowPart("paused.png", origin);
        auto at = [](const std::string &text, int column, int row) { return text[row * 81 + column]; };
        // The notice's plate: the frame round "PAUSED" and the line below it.
        const int title = static_cast<int>(paused_text.find("PAUSED"));
        const int plate_top = title / 81 - 1, plate_bottom = title / 81 + 2;
        int plate_left = title % 81, plate_right = title % 81;
        while (plate_left > 0 && at(paused_text, plate_left, plate_top + 1) != '|') plate_left--;
        while (plate_right < 79 && at(paused_text, plate_right, plate_top + 1) != '|') plate_right++;
        auto on_plate = [&](int column, int row) {
            return row >= plate_top && row <= plate_bottom && column >= plate_left && column <= plate_right;
        };

        int green = 0, off_grid = 0, changed = 0;
        for (int row = 0; row < 24; row++) {
            for (int column = 0; column < 80; column++) {
                sf::IntRect cell = cellPixels(column, row);
                bool same_cell = !on_plate(column, row);
                for (const std::string &text : shown)
                    same_cell &= at(text, column, row) == at(before_text, column, row);
                for (int y = cell.top; y < cell.top + cell.height; y++) {
                    for (int x = cell.left; x < cell.left + cell.width; x++) {
                        sf::Color c = before.getPixel(x, y);
                        if (c.g > 120 && c.r < 80 && c.b < 80) {
                            green++;
                            if (at(before_text, column, row) != '#' && off_grid++ < 5)
                                ADD_FAILURE()
                                    << "green pixel (" << x << "," << y << ") in cell (" << column << ","
                                    << row << ") of '" << at(before_text, column, row) << "'";
                        }
                        changed += same_cell && c != paused.getPixel(x, y);
                    }
                }
            }
        }
        EXPECT_EQ(0, off_grid) << "green pixels outside the cells of walls, of " << green;
        EXPECT_EQ(0, changed) << "pixels of cells the notice left alone changed when paused";

        if (play) {
            EXPECT_GT(green, 20000) << "the maze is in the picture";
        } else {
            for (const char *line : {"ZZZZZ EEEEE L     K   K  OOO  RRRR", "find the way out of the maze"})
                EXPECT_NE(std::string::npos, paused_text.find(line)) << paused_text;
        }
    }
}

TEST(Pause, TheNoticeGoesWhereItHidesNoText) {
    zk::Console screen(80, 24);
    EXPECT_EQ(12, zk::Pause::noticeRow(screen, 27));
    // A title over the middle rows: the notice moves to the nearest rows free of letters.
    screen.print(20, 11, "ZZZZZ EEEEE L     K", {255, 255, 0});
    screen.print(20, 12, "ZZZZZ EEEEE L     K", {255, 255, 0});
    screen.print(20, 13, "   Z  E     L     K", {255, 255, 0});
    EXPECT_EQ(14, zk::Pause::noticeRow(screen, 27));
    // Walls are not text: the notice may cover them.
    zk::Console walls(80, 24);
    walls.fill(0, 0, 80, 24, U'#', {0, 255, 0}, {0, 0, 0});
    EXPECT_EQ(12, zk::Pause::noticeRow(walls, 27));
}
