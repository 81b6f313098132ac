// Recording and replaying runs of the real game loop, headless: the replay delivers the recorded
// events at their steps, uses the recorded seed, runs the recorded path search turns and ends with
// the recording; runs that cannot be recorded or replayed are refused.

#include "Recorder.h"

#include "Config.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventPath.h"
#include "EventStep.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Object.h"
#include "RecordingReader.h"
#include "TestSupport.h"
#include "ToString.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <cstdlib>  // setenv, unsetenv, std::rand, std::srand
#include <string>
#include <vector>

namespace {

// What a Listener saw; it outlives the listener, which the world deletes at shut-down.
struct Heard {
    std::vector<std::string> lines;
    int first_rand = -1;
    int path_step = -1;
    std::vector<zk::Vector> path;
};

// Notes every keyboard and mouse event with its step; at step 0 it draws a random number and may
// ask for a route to goal, and it ends the game end_after steps after the route arrives.
class Listener : public zk::Object {
  public:
    Listener(Heard &init_heard, bool init_walk = false) : heard(init_heard), walk(init_walk) {
        setType("Listener");
        setPosition(zk::Vector(1, 1));
        registerInterest(zk::STEP_EVENT);
        registerInterest(zk::KEYBOARD_EVENT);
        registerInterest(zk::MOUSE_EVENT);
    }
    int eventHandler(const zk::Event *p_event) override {
        int step = zk::GameManager::getInstance().getStepCount();
        if (auto p_step = dynamic_cast<const zk::EventStep *>(p_event)) {
            if (p_step->getStepCount() == 0) {
                heard.first_rand = std::rand();
                if (walk) pathTo(zk::Vector(198, 97));
            }
            if (heard.path_step >= 0 && step == heard.path_step + 2)
                zk::GameManager::getInstance().setGameOver();
            return 1;
        }
        if (auto p_key = dynamic_cast<const zk::EventKeyboard *>(p_event)) {
            heard.lines.push_back(std::to_string(step) + " key " + std::to_string(p_key->getKey()) + " " +
                                  std::to_string(p_key->getKeyboardAction()));
            return 1;
        }
        if (auto p_mouse = dynamic_cast<const zk::EventMouse *>(p_event)) {
            heard.lines.push_back(std::to_string(step) + " mouse " +
                                  std::to_string(p_mouse->getMouseAction()) + " " +
                                  std::to_string(p_mouse->getMouseButton()) + " " +
                                  zk::toString(p_mouse->getMousePosition().getX()) + "," +
                                  zk::toString(p_mouse->getMousePosition().getY()));
            return 1;
        }
        if (auto p_path = dynamic_cast<const zk::EventPath *>(p_event)) {
            heard.path_step = step;
            heard.path = p_path->getPath().getNodes();
        }
        return Object::eventHandler(p_event);
    }

  private:
    Heard &heard;
    bool walk;
};

class RecorderTest : public ::testing::Test {
  protected:
    void SetUp() override { zktest::useHeadlessConfig(10); }
    void TearDown() override {
        unsetenv("ZELKOR_RECORD");
        unsetenv("ZELKOR_REPLAY");
        gm().setGameOver(false);
    }
    static zk::GameManager &gm() { return zk::GameManager::getInstance(); }

    // Starts the engine, makes a listener, runs the loop and shuts down; the steps that ran.
    int play(Heard &heard, bool walk = false) {
        EXPECT_EQ(0, gm().startUp());
        if (walk) serpentine();
        new Listener(heard, walk);
        gm().run();
        int steps = gm().getStepCount();
        gm().shutDown();
        return steps;
    }

    // A 200 x 100 world whose walls make one long winding corridor: a search of many turns.
    static void serpentine() {
        zk::WorldManager::getInstance().setBoundary(zk::Box(zk::Vector(0, 0), 200, 100));
        for (int row = 0; row * 4 + 3 < 100; row++) {
            auto p_wall = new zk::Object();
            p_wall->setType("Wall");
            p_wall->setBox(zk::Box(zk::Vector(0, 0), 190, 1));
            p_wall->setPosition(zk::Vector(row % 2 ? 10 : 0, static_cast<float>(row * 4 + 3)));
        }
    }
};

TEST_F(RecorderTest, ReplayDeliversTheRecordedEventsAtTheirStepsWithTheRecordedSeed) {
    zktest::writeFile("run.zkrec",
                      "zelkor-recording 1\nseed 77\n"
                      "2 key A pressed; key A down\n"
                      "5 mouse moved none 1.5 2.25; mouse clicked left 1.5 2.25\n"
                      "end 8\n");
    setenv("ZELKOR_REPLAY", "run.zkrec", 1);
    Heard heard;
    EXPECT_EQ(8, play(heard)) << "the game ends with the recording";
    std::vector<std::string> expected = {"2 key 36 0", "2 key 36 2", "5 mouse 2 -1 1.5,2.25",
                                         "5 mouse 0 0 1.5,2.25"};
    EXPECT_EQ(expected, heard.lines);
    std::srand(77);
    EXPECT_EQ(std::rand(), heard.first_rand);
    EXPECT_TRUE(zktest::contains(zktest::logMessages("zelkor.log"), "** Game engine stopped **"));
}

// A recorded run notes its seed, the search turns of each step and how many steps it ran; its
// replay finds the route at the same step, and a recording that hands out the turns differently
// moves the route's arrival exactly there.
TEST_F(RecorderTest, PathSearchTurnsFollowTheRecording) {
    zktest::useConfig("headless:true,\nframe_time:10,\nrandom_seed:4321,\n");
    setenv("ZELKOR_RECORD", "walk.zkrec", 1);
    Heard recorded;
    int steps = play(recorded, true);
    unsetenv("ZELKOR_RECORD");
    ASSERT_GE(recorded.path_step, 0) << "the route was found";
    ASSERT_FALSE(recorded.path.empty());

    zk::Recording walk;
    ASSERT_EQ(0, zk::RecordingReader::readFile("walk.zkrec", walk));
    EXPECT_EQ(4321, walk.getSeed());
    EXPECT_EQ(steps, walk.getEnd());
    long long turns = 0;
    for (const zk::Recording::Step &step : walk.getSteps()) turns += step.path_work;
    ASSERT_GT(turns, 1);
    EXPECT_EQ(recorded.path_step, walk.getSteps().back().step) << "the last turns found the route";

    setenv("ZELKOR_REPLAY", "walk.zkrec", 1);
    Heard replayed;
    EXPECT_EQ(steps, play(replayed, true));
    EXPECT_EQ(recorded.path_step, replayed.path_step);
    EXPECT_EQ(recorded.path, replayed.path);

    zktest::writeFile("moved.zkrec", "zelkor-recording 1\nseed 4321\n1 path " + std::to_string(turns - 1) +
                                         "\n3 path 1\nend 9\n");
    setenv("ZELKOR_REPLAY", "moved.zkrec", 1);
    Heard moved;
    play(moved, true);
    EXPECT_EQ(3, moved.path_step) << "one turn short at step 1, found by the one turn of step 3";
    EXPECT_EQ(recorded.path, moved.path);
}

struct Refusal {
    const char *name;
    const char *config;
    const char *record;
    const char *replay;
    const char *log_line;
};

class RecorderRefusal : public ::testing::TestWithParam<Refusal> {
  protected:
    void TearDown() override {
        unsetenv("ZELKOR_RECORD");
        unsetenv("ZELKOR_REPLAY");
    }
};

TEST_P(RecorderRefusal, StartUpFailsWithAClearLine) {
    const Refusal &r = GetParam();
    zktest::useConfig(std::string("headless:true,\n") + r.config);
    zktest::writeFile("bad.zkrec", "zelkor-recording 1\nseed 1\n4 key P dwn\nend 9\n");
    zktest::writeFile("good.zkrec", "zelkor-recording 1\nseed 1\nend 9\n");
    if (*r.record) setenv("ZELKOR_RECORD", r.record, 1);
    if (*r.replay) setenv("ZELKOR_REPLAY", r.replay, 1);
    zk::GameManager &gm = zk::GameManager::getInstance();
    EXPECT_EQ(-1, gm.startUp());
    gm.shutDown();
    EXPECT_TRUE(zktest::contains(zktest::logMessages("zelkor.log"), r.log_line)) << r.log_line;
    EXPECT_FALSE(zk::Recorder::getInstance().isReplaying() || zk::Recorder::getInstance().isRecording());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RecorderRefusal,
    ::testing::Values(
        Refusal{"NetworkedReplay", "networking:true,\n", "", "good.zkrec",
                "Recorder::begin(): Error! recording and replay do not work with networking; set "
                "networking:false."},
        Refusal{"NetworkedRecording", "networking:true,\n", "run.zkrec", "",
                "Recorder::begin(): Error! recording and replay do not work with networking; set "
                "networking:false."},
        Refusal{"RecordAndReplay", "", "run.zkrec", "good.zkrec",
                "Recorder::begin(): Error! cannot record 'run.zkrec' and replay 'good.zkrec' in one run."},
        Refusal{
            "CorruptReplay", "", "", "bad.zkrec",
            "RecordingReader::readFile(): Error! recording 'bad.zkrec', line 3: unknown key action 'dwn'."},
        Refusal{"MissingReplay", "", "", "none.zkrec",
                "RecordingReader::readFile(): Error! cannot open recording 'none.zkrec'."},
        Refusal{"UnwritableRecording", "", "no-folder/run.zkrec", "",
                "RecordingWriter::open(): Error! cannot write recording 'no-folder/run.zkrec'."}),
    [](const ::testing::TestParamInfo<Refusal> &info) { return info.param.name; });

}  // namespace
