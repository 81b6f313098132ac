/*
 * Drives the one shared log through start, write and stop, then reads back the files or the
 * captured standard error. LogManager and Config are singletons, so the fixture puts the level,
 * prefix switches, file name and environment back around each test. A test that reads a log file
 * calls shutDown() first, because flushing is set to false and lines may still be buffered.
 */
#include "LogManager.h"

#include "Config.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>  // setenv, unsetenv
#include <regex>

using zk::LogManager;

class LogManagerTest : public ::testing::Test {
  protected:
    // The reset drops a file name that an earlier test gave to Config, and unsetenv() keeps a
    // ZELKOR_LOG from the calling shell from redirecting the files read below.
    void SetUp() override {
        zk::Config::getInstance().reset();
        unsetenv("ZELKOR_LOG");
        log().setLogLevel(0);
        log().setLogTimeString(true);
        log().setLogStepCount(true);
        log().setFlush(false);
    }
    // A failed ASSERT leaves the test body before its own shutDown(). Stopping the log here keeps
    // the next test's startUp() from returning -1.
    void TearDown() override {
        if (log().isStarted()) log().shutDown();
        log().setLogLevel(0);
        log().setLogTimeString(true);
        log().setLogStepCount(true);
        unsetenv("ZELKOR_LOG");
    }
    static LogManager &log() { return LogManager::getInstance(); }
};

TEST_F(LogManagerTest, LevelsDecideWhatIsWritten) {
    ASSERT_EQ(0, log().startUp());
    EXPECT_EQ(0, log().writeLog(1, "dropped %d", 1));
    // The result counts the message without its time and step prefix: "always 42" is 9 characters.
    // A dropped line gives 0.
    EXPECT_EQ(9, log().writeLog("always %d%d", 4, 2));
    log().setLogLevel(3);
    EXPECT_EQ(3, log().getLogLevel());
    // The limit is inclusive: with level 3 set, a level 3 message is written and a level 4 message
    // is not.
    EXPECT_EQ(4, log().writeLog(3, "kept"));
    EXPECT_EQ(0, log().writeLog(4, "too fine"));
    log().shutDown();
    auto lines = zktest::logMessages("zelkor.log");
    // Comparing the whole list also shows that this start and stop add no lines of their own.
    EXPECT_EQ((std::vector<std::string>{"always 42", "kept"}), lines);
}

TEST_F(LogManagerTest, LinePrefixIsTimeAndStepCount) {
    ASSERT_EQ(0, log().startUp());
    log().writeLog("hello");
    log().writeLog("with newline\n");
    log().setLogTimeString(false);
    log().writeLog("no time");
    log().setLogStepCount(false);
    log().writeLog("bare");
    log().shutDown();
    auto lines = zktest::readLines("zelkor.log");
    // Four writes give five lines, since the log adds its line end after the newline already in
    // the second message.
    ASSERT_EQ(5u, lines.size());
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9] [ 0-9]{3}[0-9] hello")))
        << lines[0];
    EXPECT_EQ("with newline", zktest::message(lines[1]));
    EXPECT_EQ("", lines[2]);  // a message's own newline leaves an empty line
    // The step count fills four columns, blank on the left when short, and stays when only the
    // time is switched off.
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("[ 0-9]{3}[0-9] no time"))) << lines[3];
    EXPECT_EQ("bare", lines[4]);
}

TEST_F(LogManagerTest, BeforeStartUpLinesGoToStandardError) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(5, log().writeLog("early"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(err, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9] [ 0-9]{3}[0-9] early\n"))) << err;
}

TEST_F(LogManagerTest, StartUpTwiceFails) {
    ASSERT_EQ(0, log().startUp());
    // The refused second start leaves the running log usable: its warning lands in zelkor.log.
    EXPECT_EQ(-1, log().startUp());
    log().shutDown();
    auto lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "LogManager::startup(): Warning! LogManager already started."));
}

TEST_F(LogManagerTest, FileIsEmptiedAtStartAndNamedByConfigOrEnvironment) {
    zktest::writeFile("zelkor.log", "old content\n");
    ASSERT_EQ(0, log().startUp());
    log().shutDown();
    // Empty means both that the old content is gone and that start and stop write nothing at level
    // 0.
    EXPECT_EQ("", zktest::readFile("zelkor.log"));

    // The name is taken at startUp(), so a change between two runs applies to the second.
    zk::Config::getInstance().setLogFile("configured.log");
    ASSERT_EQ(0, log().startUp());
    log().writeLog("to configured");
    log().shutDown();
    EXPECT_TRUE(zktest::contains(zktest::logMessages("configured.log"), "to configured"));

    // Config still holds "configured.log" here, so this also proves that the environment wins over
    // it.
    setenv("ZELKOR_LOG", "from-env.log", 1);
    ASSERT_EQ(0, log().startUp());
    log().writeLog("to env");
    log().shutDown();
    EXPECT_TRUE(zktest::contains(zktest::logMessages("from-env.log"), "to env"));
}

TEST_F(LogManagerTest, UnopenableFileFailsStartUp) {
    zk::Config::getInstance().setLogFile("no-such-folder/zelkor.log");
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, log().startUp());
    std::string err = testing::internal::GetCapturedStderr();
    // After a failed start the log counts as not started, so TearDown() skips shutDown().
    EXPECT_FALSE(log().isStarted());
    EXPECT_EQ("LogManager::startup(): Warning! Unable to open file 'no-such-folder/zelkor.log'.\n",
              zktest::message(err));
}

TEST_F(LogManagerTest, NamedLogFiles) {
    // Level 5 lets "second" through and drops the level 6 line.
    log().setLogLevel(5);
    ASSERT_EQ(0, log().startUp());
    // Naming the main log's own file must reach the log already open, beside its other lines.
    log().writeMyLog("zelkor.log", "into the main log");
    log().writeMyLog("extra.log", "first");
    log().writeMyLog("extra.log", 5, "second");
    log().writeMyLog("extra.log", 6, "dropped");
    testing::internal::CaptureStderr();
    log().writeMyLog("missing-dir/x.log", "to stderr");
    log().writeMyLog("missing-dir/x.log", "again");
    std::string err = testing::internal::GetCapturedStderr();
    log().shutDown();

    auto main_lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(main_lines, "into the main log"));
    EXPECT_TRUE(zktest::contains(main_lines, "File extra.log is new."));
    // A new name is announced before it is known whether the file opens, so the failing one
    // appears too.
    EXPECT_TRUE(zktest::contains(main_lines, "File missing-dir/x.log is new."));
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), zktest::logMessages("extra.log"));
    EXPECT_NE(std::string::npos, err.find("to stderr"));
    EXPECT_NE(std::string::npos, err.find("again"));
    // The failure is reported in the main log, once: a failed name is not retried.
    int failures = 0;
    for (const std::string &line : main_lines) {
        if (line == "LogManager::startup(): Warning! Unable to open file 'missing-dir/x.log'.") failures++;
    }
    EXPECT_EQ(1, failures);
}

TEST_F(LogManagerTest, TimeStringFormat) {
    EXPECT_TRUE(std::regex_match(zk::getTimeString(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")));
}
