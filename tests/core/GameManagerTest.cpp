/*
 * Drives the engine's singleton managers through start, game loop and shut-down, and checks mostly
 * what they wrote to the log. A test hands settings to start(), which writes a configuration and
 * starts the engine; objects created with new then receive step events during run() and end the
 * loop themselves. After shut-down the test reads zelkor.log back and compares lines, order and
 * step numbers. The managers, the configuration, the environment and the random generator are
 * shared by the whole process, so the fixture's TearDown puts the engine, log level, log variable
 * and configuration back between tests.
 */
#include "GameManager.h"

#include "Config.h"
#include "DisplayManager.h"
#include "EventStep.h"
#include "InputManager.h"
#include "LogManager.h"
#include "NetworkManager.h"
#include "Object.h"
#include "PathManager.h"
#include "ResourceManager.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>  // SIGTERM, std::signal, kill
#include <cstdio>   // std::snprintf
#include <cstdlib>  // std::rand, std::srand
#include <ctime>    // std::time
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>    // std::this_thread::sleep_for
#include <unistd.h>  // getpid
#include <vector>

namespace {

// Compared with whole log lines, so the number of characters matters.
const std::string STARS = "****************************************************";
const std::string DASHES = "-----------------------------------";

// What a Ticker saw; it outlives the ticker, which the world manager deletes at shut-down.
struct TickLog {
    // Step numbers in order of arrival. The size doubles as the Ticker's stop counter, so a test
    // should hand in an empty log.
    std::vector<int> steps;
};

// Counts step events, logs one line per step, may dawdle on chosen steps, and ends the game (or
// raises a termination request) after a given number of steps.
class Ticker : public zk::Object {
  public:
    // init_stop_after counts events received, not step numbers: 5 ends the game during step 4,
    // because steps start at 0. With 0 the ticker would never end the loop, as the log already
    // holds one entry when the count is compared. The log is kept by reference and must outlive
    // the ticker.
    Ticker(TickLog &init_log, int init_stop_after, std::set<int> init_slow_steps = {}, int init_slow_ms = 0,
           int init_signal = 0)
        : log(init_log),
          stop_after(init_stop_after),
          slow_steps(init_slow_steps),
          slow_ms(init_slow_ms),
          signal(init_signal) {
        setType("Ticker");
        registerInterest(zk::STEP_EVENT);
    }

    int eventHandler(const zk::Event *p_event) override {
        // The type has to be checked before the cast below, which is only valid for a step event.
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        int step = static_cast<const zk::EventStep *>(p_event)->getStepCount();
        log.steps.push_back(step);
        zk::LogManager::getInstance().writeLog("tick %d", step);
        // The delay comes after the log line and before the stop check, so a slow step is already
        // logged when it sleeps, and the last step may be slow too.
        if (slow_steps.count(step)) std::this_thread::sleep_for(std::chrono::milliseconds(slow_ms));
        // Equality makes this fire once, on the event that brings the log to stop_after entries.
        if (static_cast<int>(log.steps.size()) == stop_after) {
            if (signal)
                zk::doShutDown(signal);
            else
                zk::GameManager::getInstance().setGameOver(true);
        }
        return 1;
    }

  private:
    TickLog &log;
    int stop_after;
    std::set<int> slow_steps;
    int slow_ms;
    int signal;
};

// Whether expected appears in lines in this order, other lines allowed in between. Names the first
// line that is missing.
::testing::AssertionResult inOrder(const std::vector<std::string> &lines,
                                   const std::vector<std::string> &expected) {
    // One cursor moves through lines and never goes back. For lines a, b, c and expected a, c it
    // matches a at 0, skips b, matches c at 2 and ends at 3.
    size_t at = 0;
    for (const std::string &want : expected) {
        while (at < lines.size() && lines[at] != want) at++;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << want << "\"";
        // Stepping past the match means a line expected twice must also be present twice.
        at++;
    }
    return ::testing::AssertionSuccess();
}

// The pattern has to match the whole line, so a search for a part of it needs .* at both ends.
int countMatching(const std::vector<std::string> &lines, const std::string &pattern) {
    int count = 0;
    for (const std::string &line : lines) count += std::regex_match(line, std::regex(pattern)) ? 1 : 0;
    return count;
}

std::string stepPrefix(int step) {
    // An int takes at most 11 characters; with the two spaces and the terminating null that makes
    // 14, so 16 is enough.
    char text[16];
    // Step 3 gives four spaces, the 3 and one space. A number longer than four digits widens the
    // field and is not cut.
    std::snprintf(text, sizeof(text), " %4d ", step);
    return text;
}

class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { zk::LogManager::getInstance().setLogLevel(0); }
    // Runs after a failed assertion too, so an engine left running by one test does not turn the
    // next test's startUp into an "Already started". The game manager goes first because its
    // shutDown also stops the log manager; the second check catches a log manager that is still up
    // on its own.
    void TearDown() override {
        zk::GameManager &gm = zk::GameManager::getInstance();
        if (gm.isStarted()) gm.shutDown();
        zk::LogManager &log = zk::LogManager::getInstance();
        if (log.isStarted()) log.shutDown();
        log.setLogLevel(0);
        // The variable names the log file, so a leftover value would send the next test's log
        // elsewhere.
        unsetenv("ZELKOR_LOG");
        zktest::useConfig("");
    }

    // Starts headless with the given extra settings; fails the test if the start fails.
    void start(const std::string &settings, int log_level = 0) {
        // Extra settings are appended as they are, so callers pass complete "key:value," entries.
        zktest::useConfig("headless:true,\n" + settings);
        // The level must be set before startUp, or the lines written while starting would be
        // filtered by the old level.
        zk::LogManager::getInstance().setLogLevel(log_level);
        // A fatal assertion leaves only this helper. The calling test carries on, although it is
        // already marked as failed.
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
    }

    // Runs the loop until the tickers end it, then shuts down. Returns the run's wall time in ms.
    double runAndStop() {
        // Needs an object in the world that ends the game, or a pending stop request; otherwise
        // run() does not return. The time is taken before shutDown, so stopping the managers is
        // not counted, and the steady clock ignores changes to the time of day.
        zk::GameManager &gm = zk::GameManager::getInstance();
        auto before = std::chrono::steady_clock::now();
        gm.run();
        auto after = std::chrono::steady_clock::now();
        gm.shutDown();
        return std::chrono::duration<double, std::milli>(after - before).count();
    }
};

TEST_F(GameManagerTest, DefaultLogLevelShowsOnlyTheBannerAndTheStopLines) {
    start("window_horizontal_chars:100,\nwindow_vertical_chars:30,\n");
    zk::GameManager &gm = zk::GameManager::getInstance();
    EXPECT_TRUE(gm.isStarted());
    // No frame_time was given, so this is the default.
    EXPECT_EQ(33, gm.getFrameTime());
    EXPECT_FALSE(gm.getGameOver());
    for (zk::Manager *p_m :
         std::vector<zk::Manager *>{&zk::LogManager::getInstance(), &zk::DisplayManager::getInstance(),
                                    &zk::InputManager::getInstance(), &zk::ResourceManager::getInstance(),
                                    &zk::WorldManager::getInstance(), &zk::PathManager::getInstance()})
        EXPECT_TRUE(p_m->isStarted()) << p_m->getType();
    // Networking is off unless the configuration asks for it.
    EXPECT_FALSE(zk::NetworkManager::getInstance().isStarted());

    // The world and the view are the character grid; the view slack is a third each way.
    zk::WorldManager &world = zk::WorldManager::getInstance();
    EXPECT_EQ(zk::Box(zk::Vector(0, 0), 100, 30), world.getBoundary());
    EXPECT_EQ(zk::Box(zk::Vector(0, 0), 100, 30), world.getView());
    EXPECT_EQ(zk::Vector(0.33333334f, 0.33333334f), world.getViewSlack());

    gm.shutDown();
    // Shut-down itself sets game over; the loop was never run here.
    EXPECT_TRUE(gm.getGameOver());
    for (zk::Manager *p_m :
         std::vector<zk::Manager *>{&gm, &zk::LogManager::getInstance(), &zk::DisplayManager::getInstance(),
                                    &zk::InputManager::getInstance(), &zk::ResourceManager::getInstance(),
                                    &zk::WorldManager::getInstance(), &zk::PathManager::getInstance()})
        EXPECT_FALSE(p_m->isStarted()) << p_m->getType();

    std::vector<std::string> raw = zktest::readLines("zelkor.log");
    const std::vector<std::string> expected = {
        STARS, "** Zelkor version 4.15 **", "** Game engine started **", STARS,
        STARS, "** Game engine stopped **"};
    // Fatal, because the loop below uses the index of raw to read expected.
    ASSERT_EQ(expected.size(), raw.size());
    for (size_t i = 0; i < raw.size(); i++) {
        // The raw line is a time, the step number padded with spaces, then the text.
        EXPECT_TRUE(std::regex_match(raw[i], std::regex(R"(\d\d:\d\d:\d\d +\d+ .*)"))) << raw[i];
        EXPECT_EQ(expected[i], zktest::message(raw[i]));
    }
}

TEST_F(GameManagerTest, StartAndStopOrderWithEveryLineAtLevelTen) {
    // Level 10 is the highest that a line in these tests needs, and the fixed seed makes the seed
    // line predictable.
    start("random_seed:1234,\n", 10);
    zk::GameManager::getInstance().shutDown();
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");

    // The log opens with its own line, the banner, and the configuration report, back to back.
    const std::vector<std::string> head = {"LogManager::startUp(): successfully started.",
                                           STARS,
                                           "** Zelkor version 4.15 **",
                                           "** Game engine started **",
                                           STARS,
                                           "Log Manager started.",
                                           DASHES,
                                           "Zelkor configuration:",
                                           "  Window horizontal pixels: 1024",
                                           "  Window vertical pixels: 768",
                                           "  Window horizontal characters: 80",
                                           "  Window vertical characters: 24",
                                           "  Window background color: 0",
                                           "  Frame time: 33",
                                           "  Window style: default",
                                           "  Window title: Zelkor",
                                           "  Show mouse: false",
                                           "  Headless: true",
                                           "  Font file: zk-font.ttf",
                                           "  Log file: zelkor.log",
                                           "  Random seed: 1234",
                                           "  Networking: false",
                                           "  Grid width: 20",
                                           "  Grid height: 8",
                                           "  Quadtree threshold: 1",
                                           "  Quadtree depth: 10",
                                           "  Display backend: window",
                                           "  Key release time: 150",
                                           "  Window stretch: false",
                                           DASHES,
                                           "GameManager::startUp(): frame time is 33"};
    // Fatal, because the range built from begin() + head.size() must not run past the end. It also
    // covers the tail check, as tail is shorter than head.
    ASSERT_GE(lines.size(), head.size());
    // An exact comparison: a setting added to the configuration report, or a changed default, has
    // to be entered in head as well.
    EXPECT_EQ(head, std::vector<std::string>(lines.begin(), lines.begin() + head.size()));

    // The managers stop in the reverse of the order in which they started.
    EXPECT_TRUE(inOrder(
        lines,
        {"GameManager::startUp(): frame time is 33", "Display manager started.", "Input manager started.",
         "Resource manager started.", "World manager started.", "Path manager started.",
         "GameManager()::startUp(): seed is 1234", "GameManager::startUp(): successfully started.",
         "Path manager stopped", "World manager stopped", "Resource manager stopped", "Input manager stopped",
         "Display manager stopped"}));
    const std::vector<std::string> tail = {"Display manager stopped", STARS, "** Game engine stopped **",
                                           "LogManager::shutDown(): successfully stopped."};
    EXPECT_EQ(tail, std::vector<std::string>(lines.end() - tail.size(), lines.end()));
    EXPECT_FALSE(zktest::contains(lines, "Network manager started."));
    EXPECT_FALSE(zktest::contains(lines, "Network manager stopped"));
    EXPECT_EQ(0, countMatching(lines, ".*(Error|Warning).*"));
}

TEST_F(GameManagerTest, EachLineAppearsFromItsOwnLevel) {
    struct Line {
        std::string text;
        // The lowest log level at which the line must appear; below it the line must be absent.
        int level;  // 0: written at any level
    };
    const std::vector<Line> table = {
        {STARS, 0},
        {"** Game engine started **", 0},
        {"Log Manager started.", 1},
        {"Zelkor configuration:", 1},
        {"GameManager::startUp(): frame time is 10", 5},
        {"Display manager started.", 1},
        {"Path manager started.", 1},
        {"GameManager()::startUp(): seed is 77", 10},
        {"GameManager::startUp(): successfully started.", 5},
        {"GameManager::run(): starting game loop", 1},
        {"GameManager::run(): end of game loop", 1},
        {"Path manager stopped", 1},
        {"Display manager stopped", 1},
        {"** Game engine stopped **", 0},
    };
    // The levels sit on both sides of the thresholds in the table: 0 and 1, 4 and 5, 9 and 10.
    for (int level : {0, 1, 4, 5, 9, 10}) {
        start("frame_time:10,\nrandom_seed:77,\n", level);
        TickLog ticks;
        // Two steps are enough; the loop has to run for its start and end lines to be written.
        new Ticker(ticks, 2);
        runAndStop();
        std::vector<std::string> lines = zktest::logMessages("zelkor.log");
        // Checks presence and absence in one go. At level 4 the frame time line has 5 <= 4, which
        // is false, so finding it fails the test; at level 5 it must be there.
        for (const Line &line : table)
            EXPECT_EQ(line.level <= level, zktest::contains(lines, line.text))
                << "level " << level << ": " << line.text;
    }
}

TEST_F(GameManagerTest, SecondStartUpOnlySaysAlreadyStarted) {
    start("");
    zk::GameManager &gm = zk::GameManager::getInstance();
    // A repeated start counts as success and writes one line, without a second banner. One
    // shutDown is still enough.
    EXPECT_EQ(0, gm.startUp());
    EXPECT_TRUE(gm.isStarted());
    gm.shutDown();
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<std::string>{STARS, "** Zelkor version 4.15 **", "** Game engine started **",
                                        STARS, "GameManager::startup(): Already started.", STARS,
                                        "** Game engine stopped **"}),
              lines);
}

TEST_F(GameManagerTest, NetworkingStartsAfterInputAndStopsBeforeIt) {
    // Level 1 is needed for the started and stopped lines to reach the log.
    start("networking:true,\n", 1);
    EXPECT_TRUE(zk::NetworkManager::getInstance().isStarted());
    zk::GameManager::getInstance().shutDown();
    EXPECT_FALSE(zk::NetworkManager::getInstance().isStarted());
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "  Networking: true"));
    EXPECT_TRUE(
        inOrder(lines, {"Display manager started.", "Input manager started.", "Network manager started.",
                        "Resource manager started.", "World manager started.", "Path manager started.",
                        "Path manager stopped", "World manager stopped", "Resource manager stopped",
                        "Network manager stopped", "Input manager stopped", "Display manager stopped"}));

    // Any other word leaves the network manager alone.
    start("networking:yes,\n", 1);
    EXPECT_FALSE(zk::NetworkManager::getInstance().isStarted());
    zk::GameManager::getInstance().shutDown();
    // The log now has to hold the second run alone; lines kept from the first run would make both
    // checks below fail.
    lines = zktest::logMessages("zelkor.log");
    EXPECT_FALSE(zktest::contains(lines, "Network manager started."));
    EXPECT_FALSE(zktest::contains(lines, "Network manager stopped"));
}

// The name comes once from the configuration, with a folder that does not exist, and once from the
// environment, where "." is a directory and cannot be opened for writing.
TEST_F(GameManagerTest, LogFileThatCannotBeCreatedFailsTheStart) {
    struct Case {
        std::string settings;
        // Null leaves the variable unset, so the name from the settings counts.
        const char *env_log;
        std::string name;
    };
    for (const Case &c :
         {Case{"logfile:no-such-folder/game.log,", nullptr, "no-such-folder/game.log"}, Case{"", ".", "."}}) {
        // Does not use start(), which asserts that the start succeeds.
        zktest::useConfig("headless:true,\n" + c.settings);
        if (c.env_log) setenv("ZELKOR_LOG", c.env_log, 1);
        zk::GameManager &gm = zk::GameManager::getInstance();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(-1, gm.startUp());
        std::string start_err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(gm.isStarted());
        EXPECT_FALSE(zk::LogManager::getInstance().isStarted());
        // The log manager starts first, so its failure ends the start before the display is
        // touched.
        EXPECT_FALSE(zk::DisplayManager::getInstance().isStarted());
        std::istringstream err(start_err);
        std::vector<std::string> messages;
        // With no log file the messages go to the error stream, with the same kind of prefix to
        // strip.
        for (std::string line; std::getline(err, line);) messages.push_back(zktest::message(line));
        EXPECT_EQ(
            (std::vector<std::string>{"LogManager::startup(): Warning! Unable to open file '" + c.name + "'.",
                                      "Error starting log manager!"}),
            messages);

        // What a game does next: shutDown stops what never started without harm.
        ::testing::internal::CaptureStderr();
        gm.shutDown();
        std::string stop_err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, stop_err.find("** Game engine stopped **"));
        unsetenv("ZELKOR_LOG");
    }
}

TEST_F(GameManagerTest, RandomSeedSetting) {
    // Draws from the process-wide generator, so each call also moves it on by four values.
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 4; i++) values.push_back(std::rand());
        return values;
    };
    auto seedLine = [] {
        for (const std::string &line : zktest::logMessages("zelkor.log")) {
            // The prefix is 34 characters long, so substr(34) leaves just the number. The line is
            // written from level 10 on, which is why the starts in this test use that level.
            if (line.rfind("GameManager()::startUp(): seed is ", 0) == 0) return line.substr(34);
        }
        return std::string("(none)");
    };

    // A fixed seed gives the same sequence every time.
    std::srand(1234);
    std::vector<int> seeded_1234 = draw();
    start("random_seed:1234,\n", 10);
    // Equal sequences also show that nothing drew a number between the seeding in startUp and this
    // point.
    EXPECT_EQ(seeded_1234, draw());
    zk::GameManager::getInstance().shutDown();
    EXPECT_EQ("1234", seedLine());

    // -1 leaves the generator as it was.
    std::srand(99);
    std::vector<int> seeded_99 = draw();
    // Rewinds the generator after the draw above. Had the start seeded it or drawn from it, the
    // next four values would differ.
    std::srand(99);
    start("random_seed:-1,\n", 10);
    EXPECT_EQ(seeded_99, draw());
    zk::GameManager::getInstance().shutDown();
    EXPECT_EQ("-1", seedLine());

    // 0 seeds from the time of day, and reports the seed it took.
    long before = static_cast<long>(std::time(nullptr));
    // The clock is read before and after the start, and the seed must lie between the two
    // readings, ends included, as a second may tick over meanwhile.
    start("random_seed:0,\n", 10);
    std::vector<int> from_time = draw();
    long after = static_cast<long>(std::time(nullptr));
    zk::GameManager::getInstance().shutDown();
    long seed = std::stol(seedLine());
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, after);
    // Seeding with the reported number must reproduce the draw, which ties the log line to the
    // seed really used.
    std::srand(static_cast<unsigned>(seed));
    EXPECT_EQ(from_time, draw());
}

TEST_F(GameManagerTest, RunSendsOneStepEventPerStepUntilGameOver) {
    start("frame_time:10,\n");
    zk::GameManager &gm = zk::GameManager::getInstance();
    EXPECT_TRUE(gm.isValid(zk::STEP_EVENT));
    EXPECT_FALSE(gm.isValid(zk::KEYBOARD_EVENT));
    TickLog ticks;
    new Ticker(ticks, 5);
    double elapsed_ms = runAndStop();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), ticks.steps);
    // The count is one past the last step number and can still be read after shut-down.
    EXPECT_EQ(5, gm.getStepCount());
    // Every step sleeps the rest of its 10 ms frame (in whole milliseconds).
    EXPECT_GE(elapsed_ms, 40.0);
    // Five frames of 10 ms come to about 50 ms. The lower bound leaves room for rounding, the
    // upper one for a busy machine.
    EXPECT_LT(elapsed_ms, 2000.0);

    // Each line carries the step it was written in, in four columns.
    std::vector<std::string> raw = zktest::readLines("zelkor.log");
    std::vector<std::string> tails;
    // Drops the eight characters of the time and leaves the step column and the text. Shorter
    // lines are kept whole, because substr throws when it starts past the end.
    for (const std::string &line : raw) tails.push_back(line.size() > 8 ? line.substr(8) : line);
    for (int step = 0; step < 5; step++)
        EXPECT_TRUE(zktest::contains(tails, stepPrefix(step) + "tick " + std::to_string(step))) << step;
    // The stop line is written after step 4 was counted, so it carries 5.
    EXPECT_TRUE(zktest::contains(tails, stepPrefix(5) + "** Game engine stopped **"));

    // A new run counts from 0 again.
    start("frame_time:10,\n");
    TickLog again;
    new Ticker(again, 2);
    runAndStop();
    EXPECT_EQ((std::vector<int>{0, 1}), again.steps);
}

TEST_F(GameManagerTest, LateStepsAreReportedButNotTheFirst) {
    // Reported at level 1: a loaded machine would fill a player's log with them.
    start("frame_time:20,\n", 1);
    TickLog ticks;
    // Steps 0, 1 and 2 take 40 ms, twice the frame time, so they are late; steps 3 and 4 have no
    // added delay.
    new Ticker(ticks, 5, {0, 1, 2}, 40);
    runAndStop();
    ASSERT_EQ(5u, ticks.steps.size());
    std::vector<std::string> raw = zktest::readLines("zelkor.log");
    std::vector<int> reported_steps;
    // The groups capture the step number, the measured time of the step and the number of late
    // steps.
    const std::regex report(
        R"(\d\d:\d\d:\d\d +(\d+) GameManager::run\(\): Can't keep up! frame_time 20 ms, split (\d+) ms, )"
        R"(late steps since the last report: (\d+))");
    for (const std::string &line : raw) {
        std::smatch m;
        if (!std::regex_match(line, m, report)) continue;
        reported_steps.push_back(std::stoi(m[1]));
        // The ticker slept for at least 40 ms, so a smaller split would mean that the step was not
        // timed in full.
        EXPECT_GE(std::stoi(m[2]), 40) << line;
        EXPECT_LT(std::stoi(m[2]), 1000) << line;
        if (reported_steps.size() == 1) {
            // Step 0 was just as slow, so a 1 here shows that it was left out of the count.
            EXPECT_EQ("1", m[3].str()) << line;
        }
    }
    // Step 1 is reported at once; step 2, unless a second has passed, waits for the next report.
    ASSERT_FALSE(reported_steps.empty());
    EXPECT_EQ(1, reported_steps[0]);
    // Whether step 2 gets its own report depends on the clock, so both outcomes pass.
    for (int step : reported_steps) EXPECT_TRUE(step == 1 || step == 2) << step;
}

TEST_F(GameManagerTest, FrameTimeThatIsNotANumberRunsFlatOutWithoutReports) {
    start("frame_time:abc,\n");
    // Text that is not a number reads as 0, not as the default of 33.
    EXPECT_EQ(0, zk::GameManager::getInstance().getFrameTime());
    TickLog ticks;
    new Ticker(ticks, 20, {0, 5, 10}, 2);
    double elapsed_ms = runAndStop();
    EXPECT_EQ(20u, ticks.steps.size());
    // The added delays come to 6 ms. At the default frame time 20 steps would take about 660 ms,
    // so this bound tells the two apart.
    EXPECT_LT(elapsed_ms, 500.0);
    EXPECT_EQ(0, countMatching(zktest::logMessages("zelkor.log"), ".*Can't keep up!.*"));
}

TEST_F(GameManagerTest, TerminationRequestEndsTheLoopAfterTheCurrentStep) {
    start("frame_time:5,\n", 1);
    zk::GameManager &gm = zk::GameManager::getInstance();
    TickLog ticks;
    // Asks for termination during the third event, step 2. That step is completed and no step 3
    // follows.
    new Ticker(ticks, 3, {}, 0, SIGTERM);
    runAndStop();
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ticks.steps);
    // The signal number outlives the shut-down, so a program can still ask why the loop ended.
    EXPECT_EQ(SIGTERM, gm.getStopSignal());
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(inOrder(lines, {"tick 2", "doShutDown(): Signal is 15.  Shutting down.",
                                "GameManager::run(): end of game loop", "Path manager stopped", STARS,
                                "** Game engine stopped **"}));

    // A new start forgets the signal.
    start("frame_time:5,\n");
    // This engine is left running; TearDown stops it.
    EXPECT_EQ(0, gm.getStopSignal());
}

TEST_F(GameManagerTest, SignalDuringStartUpEndsTheLoopBeforeItsFirstStep) {
    // The request is made before startUp, so it is already waiting when the loop begins. Starting
    // must neither fail because of it nor drop it.
    zk::doShutDown(SIGINT);
    EXPECT_TRUE(zk::stopPending());
    start("frame_time:5,\n", 1);
    TickLog ticks;
    new Ticker(ticks, 3);
    runAndStop();
    EXPECT_TRUE(ticks.steps.empty());
    EXPECT_EQ(SIGINT, zk::GameManager::getInstance().getStopSignal());
    // The run has used up the request, so a later run does not end because of it.
    EXPECT_FALSE(zk::stopPending());
    // The request came before the log was opened, yet its line must still end up in this run's
    // log.
    EXPECT_TRUE(
        zktest::contains(zktest::logMessages("zelkor.log"), "doShutDown(): Signal is 2.  Shutting down."));
}

// Sends sig to this process once the loop has run its first step; the handler is doShutDown.
class SignalAfterFirstStep {
  public:
    // std::signal returns the handler it replaces, which is kept for the destructor to put back.
    explicit SignalAfterFirstStep(int sig) : previous(std::signal(sig, zk::doShutDown)), sig(sig) {
        // Started in the body, after the other members are set, because the thread reads them at
        // once.
        sender = std::thread([this] {
            while (!first_step_done && !given_up) std::this_thread::yield();
            // Sends nothing if the wait was given up before a step ran. this-> is needed because
            // the constructor's parameter hides the member and is not captured.
            if (first_step_done) kill(getpid(), this->sig);
        });
    }
    ~SignalAfterFirstStep() {
        // Without this the thread would spin for ever, and join would hang, if no step ever ran.
        given_up = true;
        // Joined before the old handler goes back, so kill is not called once doShutDown has been
        // removed; the default action of SIGTERM would end the test process.
        sender.join();
        std::signal(sig, previous);
    }
    // Atomic because the game loop's thread sets it while the sender thread polls it.
    std::atomic<bool> first_step_done{false};
    std::atomic<bool> given_up{false};

  private:
    void (*previous)(int);
    int sig;
    std::thread sender;
};

class FirstStepFlag : public zk::Object {
  public:
    explicit FirstStepFlag(std::atomic<bool> &init_flag) : flag(init_flag) {
        registerInterest(zk::STEP_EVENT);
    }
    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        // Set again on later steps, which changes nothing. Unlike Ticker, this object does not end
        // the game.
        flag = true;
        return 1;
    }

  private:
    std::atomic<bool> &flag;
};

TEST_F(GameManagerTest, HugeFrameTimeSleepsBoundedAndAStopSignalCutsTheSleepShort) {
    // With networking the loop also derives its network time from the frame time.
    start("frame_time:2147483647,\nnetworking:true,\n", 1);
    zk::GameManager &gm = zk::GameManager::getInstance();
    // The setting is reported as given, the largest 32-bit int; the limit applies to how long a
    // step lasts.
    EXPECT_EQ(2147483647, gm.getFrameTime());
    {
        // The inner block joins the sender and restores the handler before the checks below. The
        // flag dies here while the object holding a reference to it lives until shutDown; it
        // touches the flag only on a step event, and the loop has ended by then.
        SignalAfterFirstStep signal(SIGTERM);
        new FirstStepFlag(signal.first_step_done);
        gm.run();  // would sleep 10 s, or 24.8 days, without the signal
    }
    EXPECT_EQ(SIGTERM, gm.getStopSignal());
    // One step shows that the signal cut short the sleep of the very step that set the flag.
    EXPECT_EQ(1, gm.getStepCount());
    gm.shutDown();
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    // The dots and brackets that belong to the message are escaped, and the count of 1 means that
    // the warning is not repeated.
    EXPECT_EQ(1, countMatching(lines, R"(GameManager::startUp\(\): Warning! frame_time 2147483647 ms above )"
                                      R"(10000 ms: steps last at most 10000 ms\.)"));
    EXPECT_TRUE(inOrder(lines, {"doShutDown(): Signal is 15.  Shutting down.",
                                "GameManager::run(): end of game loop", "Network manager stopped"}));
}

}  // namespace
