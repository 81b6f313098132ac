/*
 * Checks how configuration text becomes settings. A test feeds text in through a file or straight
 * to loadConfig(), then compares the getters with what the text asked for, along with the lines
 * sent to standard error or to the log. The configuration and the log manager are singletons
 * shared by the whole process, so the fixture puts both back to a known state before and after
 * each test. Tests that read the log start the log manager themselves, and shut it down before
 * they open the file.
 */
#include "Config.h"

#include "LogManager.h"
#include "Match.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>  // INT_MAX, INT_MIN
#include <cstdlib>  // setenv, unsetenv
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The messages of the lines written to the standard error stream while f runs.
template <typename F>
std::vector<std::string> stderrMessages(F f) {
    ::testing::internal::CaptureStderr();
    // Only what f writes between the start of the capture and GetCapturedStderr() is seen. The
    // test framework allows one capture of a stream at a time, so f must not call stderrMessages()
    // itself.
    f();
    std::istringstream captured(::testing::internal::GetCapturedStderr());
    std::vector<std::string> messages;
    // A silent run gives an empty vector, not one empty string, because getline() fails at once on
    // empty text. Tests rely on this when they check empty().
    for (std::string line; std::getline(captured, line);) messages.push_back(zktest::message(line));
    return messages;
}

// The log manager stays stopped here, as it is while the game manager reads the configuration, so
// every line goes to the standard error stream.
class ConfigTest : public ::testing::Test {
  protected:
    // At level 0 only the lines that are reported at any level get through, so a test that expects
    // a level 1 line has to raise the level itself.
    void SetUp() override {
        unsetenv("ZELKOR_CONFIG");
        zk::Config::getInstance().reset();
        zk::LogManager::getInstance().setLogLevel(0);
    }
    void TearDown() override {
        unsetenv("ZELKOR_CONFIG");
        zk::Config::getInstance().reset();
        zk::LogManager &log = zk::LogManager::getInstance();
        log.setLogLevel(0);
        // A failed ASSERT leaves a test before its own shutDown(). Without this call the log
        // manager would stay started, and the next test would look on standard error for lines
        // that go to the log.
        if (log.isStarted()) log.shutDown();
    }

    // Loads the configuration from a file holding text, as the game manager does.
    std::vector<std::string> loadFile(const std::string &text) {
        // Nothing is reset here: a test that loads twice and wants defaults in between has to call
        // reset() itself.
        zktest::useConfig(text);
        // The empty argument makes loadConfig() fetch the text from the file; text that isn't
        // empty is used directly, with no file involved.
        return stderrMessages([] { zk::Config::getInstance().loadConfig(""); });
    }

    // Holds only while no load or setter has changed a setting since the last reset(). The checks
    // are EXPECTs, so one run lists all the settings that differ instead of stopping at the first.
    void expectDefaults() {
        const zk::Config &c = zk::Config::getInstance();
        EXPECT_EQ(1024, c.getWindowHorizontalPixels());
        EXPECT_EQ(768, c.getWindowVerticalPixels());
        EXPECT_EQ(80, c.getWindowHorizontalChars());
        EXPECT_EQ(24, c.getWindowVerticalChars());
        EXPECT_EQ(5, c.getWindowStyle());
        EXPECT_EQ(zk::BLACK, c.getWindowBackgroundColor());
        EXPECT_EQ(33, c.getFrameTime());
        EXPECT_FLOAT_EQ(2.0f, c.getFontScale());
        EXPECT_EQ("Zelkor", c.getWindowTitle());
        EXPECT_FALSE(c.getShowMouse());
        EXPECT_FALSE(c.getHeadless());
        EXPECT_EQ("zk-font.ttf", c.getFontFile());
        EXPECT_EQ("zelkor.log", c.getLogFile());
        EXPECT_EQ(0, c.getRandomSeed());
        EXPECT_FALSE(c.getNetworking());
        EXPECT_EQ(1, c.getQuadtreeThreshold());
        EXPECT_EQ(10, c.getQuadtreeDepth());
        EXPECT_EQ(20, c.getGridWidth());
        EXPECT_EQ(8, c.getGridHeight());
        EXPECT_EQ("window", c.getDisplayBackend());
        EXPECT_EQ(150, c.getKeyReleaseTime());
    }
};

TEST_F(ConfigTest, MissingFileKeepsDefaultsAndWarnsAtLevelOneNamingIt) {
    // The same missing file is loaded twice: at level 0 without a word, then at level 1 with one
    // line. The defaults must survive both.
    setenv("ZELKOR_CONFIG", "nowhere/missing.txt", 1);
    EXPECT_TRUE(stderrMessages([] { zk::Config::getInstance().loadConfig(""); }).empty());
    expectDefaults();
    EXPECT_EQ("", zk::Config::getInstance().getConfig());

    zk::LogManager::getInstance().setLogLevel(1);
    std::vector<std::string> messages = stderrMessages([] { zk::Config::getInstance().loadConfig(""); });
    EXPECT_EQ(std::vector<std::string>{"Config::readConfig(): Cannot open Zelkor configuration file "
                                       "'nowhere/missing.txt'."},
              messages);
    expectDefaults();

    // Without the variable the file is zk-config.txt in the working directory (none here).
    unsetenv("ZELKOR_CONFIG");
    // readConfig() is called directly here, since its return value matters too: an empty string
    // when the file can't be opened.
    messages = stderrMessages([] { EXPECT_EQ("", zk::Config::getInstance().readConfig()); });
    EXPECT_EQ(std::vector<std::string>{"Config::readConfig(): Cannot open Zelkor configuration file "
                                       "'zk-config.txt'."},
              messages);
}

TEST_F(ConfigTest, EmptyOrUnreadableFileKeepsDefaults) {
    // The matcher still holds another caller's text: an empty file must not be answered from it.
    zk::match("frame_time:7,headless:true,", "");
    // Level 1 is where a missing file gets its warning, so silence here shows that a file that
    // opens but holds no settings is not treated as missing.
    zk::LogManager::getInstance().setLogLevel(1);
    EXPECT_TRUE(loadFile("").empty());
    expectDefaults();
    // The comment, the blank line and the line holding only a carriage return all drop out, so
    // this file must act just like the empty one above.
    EXPECT_TRUE(loadFile("# only a comment\n\n\r\n").empty());
    expectDefaults();

    // A directory opens as an empty stream: it must not pass for an empty file without a word.
    zk::LogManager::getInstance().setLogLevel(0);
    // The working directory itself stands in for the file. Back at level 0, the line below has to
    // appear at any level, unlike the one for a missing file.
    setenv("ZELKOR_CONFIG", ".", 1);
    EXPECT_EQ(std::vector<std::string>{"Config::readConfig(): Warning! '.' is not a regular file; "
                                       "configuration not read."},
              stderrMessages([] { zk::Config::getInstance().loadConfig(""); }));
    expectDefaults();
}

// One file text and the three settings it must lead to. A row whose text leaves a setting alone
// still names its default: 33 for the frame time, 80 for the characters, Zelkor for the title.
struct FileCase {
    const char *what;
    std::string text;
    int frame_time;
    int horizontal_chars;
    std::string title;
    // Part of the warning it gets at any level; "" for none.
    std::string warning = "";
};

// The test framework finds this overload through the namespace of FileCase, so the two must stay
// in the same one. Without it a failing row would be shown as raw bytes.
void PrintTo(const FileCase &c, std::ostream *os) { *os << c.what; }

// ConfigTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base. SetUp() and TearDown() run
// for each row.
class ConfigFileTest : public ConfigTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ConfigFileTest, ReadsSettings) {
    const FileCase &c = GetParam();
    std::vector<std::string> messages = loadFile(c.text);
    // A row without a warning demands complete silence, so a new warning at level 0 makes these
    // rows fail as well.
    if (c.warning.empty()) {
        EXPECT_TRUE(messages.empty()) << c.what;
    } else {
        // One line holding the text is enough and others may stand beside it, since a file can
        // break more than one rule: in "no trailing commas" both lines lack their comma, but the
        // row names only the first.
        bool warned = false;
        for (const std::string &m : messages) warned = warned || m.find(c.warning) != std::string::npos;
        EXPECT_TRUE(warned) << c.what;
    }
    const zk::Config &config = zk::Config::getInstance();
    EXPECT_EQ(c.frame_time, config.getFrameTime()) << c.what;
    EXPECT_EQ(c.horizontal_chars, config.getWindowHorizontalChars()) << c.what;
    EXPECT_EQ(c.title, config.getWindowTitle()) << c.what;
}

// The number rows show the conversion: leading digits count and the rest is dropped, so 12ms gives
// 12 and 1e3 gives 1, while abc gives 0. Values outside int stop at its limits: -2147483649 is one
// below INT_MIN and becomes INT_MIN. An empty value is different from a bad one, as it keeps the
// 33 already set. With a key given twice the first wins, 50 and not 60, and blanks inside a value
// vanish.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigFileTest,
    ::testing::Values(
        FileCase{"trailing commas", "window_horizontal_chars:100,\nframe_time:50,\n", 50, 100, "Zelkor"},
        // Each line still ends its pair: no line swallows the next one's key.
        FileCase{"no trailing commas", "window_horizontal_chars:100\nframe_time:50\n", 50, 100, "Zelkor",
                 "Config::readConfig(): Warning! Line 1 of 'test-config.txt' does not end with ',': "
                 "'window_horizontal_chars:100'. Read as if it did."},
        FileCase{"several pairs on a line", "frame_time:50,window_horizontal_chars:100,", 50, 100, "Zelkor"},
        FileCase{"last line without newline", "window_title:T,\nframe_time:50,", 50, 80, "T"},
        FileCase{"comment lines", "# frame_time:10,\nframe_time:50,\n#window_horizontal_chars:1,\n", 50, 80,
                 "Zelkor"},
        // Not a comment: an unknown key on a line without its comma.
        FileCase{
            "blank before #", " # note\nframe_time:50,\n", 50, 80, "Zelkor",
            "Config::readConfig(): Warning! Unknown key '#note' on line 1 of 'test-config.txt' ignored."},
        FileCase{"CRLF line ends", "frame_time:50,\r\n# note\r\n\r\nwindow_horizontal_chars:100,\r\n", 50,
                 100, "Zelkor"},
        FileCase{
            "unknown keys", "frame_time:50,\ncolour:red,\n", 50, 80, "Zelkor",
            "Config::readConfig(): Warning! Unknown key 'colour' on line 2 of 'test-config.txt' ignored."},
        FileCase{"first of two values", "frame_time:50,\nframe_time:60,\n", 50, 80, "Zelkor"},
        FileCase{"empty value keeps the setting", "frame_time:,window_title:,\n", 33, 80, "Zelkor"},
        FileCase{"not a number", "frame_time:abc,\n", 0, 80, "Zelkor"},
        FileCase{"number with trailing text", "frame_time:12ms,window_horizontal_chars:1e3,\n", 12, 1,
                 "Zelkor"},
        FileCase{"signs", "frame_time:-5,window_horizontal_chars:+7,\n", -5, 7, "Zelkor"},
        FileCase{"int limits", "frame_time:2147483647,window_horizontal_chars:-2147483648,\n", INT_MAX,
                 INT_MIN, "Zelkor"},
        FileCase{"enormous numbers clamp",
                 "frame_time:99999999999999999999999,window_horizontal_chars:-2147483649,\n", INT_MAX,
                 INT_MIN, "Zelkor"},
        FileCase{"title with blanks", "window_title:My Game,\n", 33, 80, "MyGame"}),
    [](const ::testing::TestParamInfo<FileCase> &info) {
        // Test names can't hold blanks or punctuation, so "blank before #" becomes blank_before__.
        // Names must also be unique, so two rows may not differ only in such characters.
        std::string name;
        for (const char *p = info.param.what; *p; p++)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(ConfigTest, StoresTheFileTextWithoutCommentsAndLineEnds) {
    // Only a # in the first column starts a comment, so "# heading" goes while " #kept," stays,
    // blank included. The lines left are joined with no line end between them, which makes the
    // comma the only mark between pairs.
    loadFile("# heading\r\nframe_time:50,\r\n\r\n #kept,\nheadless:true,");
    EXPECT_EQ("frame_time:50, #kept,headless:true,", zk::Config::getInstance().getConfig());
    // A second read must give the same text again, not add it to the text already stored.
    EXPECT_EQ("frame_time:50, #kept,headless:true,", zk::Config::getInstance().readConfig());
}

TEST_F(ConfigTest, ConvertsEveryKey) {
    // The values differ from the ones in expectDefaults(), so a key that isn't converted shows up
    // as a default. Text passed directly needs no file.
    std::vector<std::string> messages = stderrMessages([] {
        zk::Config::getInstance().loadConfig(
            "window_horizontal_pixels:640,window_vertical_pixels:480,window_horizontal_chars:40,"
            "window_vertical_chars:12,window_style:fullscreen,window_background_color:yellow,"
            "frame_time:16,font_scale:1.5,window_title:Maze,show_mouse:true,headless:true,"
            "font_file:f.ttf,logfile:game.log,random_seed:-1,networking:true,quadtree_threshold:3,"
            "quadtree_depth:4,grid_width:5,grid_height:6,sprite_file_limit:4096,display_backend:terminal,"
            "key_release_time:90,");
    });
    EXPECT_TRUE(messages.empty());
    const zk::Config &c = zk::Config::getInstance();
    EXPECT_EQ(640, c.getWindowHorizontalPixels());
    EXPECT_EQ(480, c.getWindowVerticalPixels());
    EXPECT_EQ(40, c.getWindowHorizontalChars());
    EXPECT_EQ(12, c.getWindowVerticalChars());
    // The style is kept as a number: the word fullscreen is stored as 8 and default as 5.
    EXPECT_EQ(8, c.getWindowStyle());
    EXPECT_EQ(zk::YELLOW, c.getWindowBackgroundColor());
    EXPECT_EQ(16, c.getFrameTime());
    EXPECT_FLOAT_EQ(1.5f, c.getFontScale());
    EXPECT_EQ("Maze", c.getWindowTitle());
    EXPECT_TRUE(c.getShowMouse());
    EXPECT_TRUE(c.getHeadless());
    EXPECT_EQ("f.ttf", c.getFontFile());
    EXPECT_EQ("game.log", c.getLogFile());
    EXPECT_EQ(-1, c.getRandomSeed());
    EXPECT_TRUE(c.getNetworking());
    EXPECT_EQ(3, c.getQuadtreeThreshold());
    EXPECT_EQ(4, c.getQuadtreeDepth());
    EXPECT_EQ(5, c.getGridWidth());
    EXPECT_EQ(6, c.getGridHeight());
    EXPECT_EQ(4096, c.getSpriteFileLimit());
    EXPECT_EQ("terminal", c.getDisplayBackend());
    EXPECT_EQ(90, c.getKeyReleaseTime());
    // The text handed in is kept for getConfig(). The first pair is 28 characters long: 24 for the
    // key, one for the colon and three for 640.
    EXPECT_EQ("window_horizontal_pixels:640", c.getConfig().substr(0, 28));

    // Booleans are true only for the exact word; "default" style returns to 5; bad floats give 0.
    zk::Config::getInstance().loadConfig(
        "show_mouse:True,headless:1,networking:yes,window_style:default,"
        "font_scale:big,");
    // c refers to the singleton, so it sees the second load. These three were true before it: any
    // other word stores false, it does not leave the old value in place.
    EXPECT_FALSE(c.getShowMouse());
    EXPECT_FALSE(c.getHeadless());
    EXPECT_FALSE(c.getNetworking());
    EXPECT_EQ(5, c.getWindowStyle());
    EXPECT_FLOAT_EQ(0.0f, c.getFontScale());
}

TEST_F(ConfigTest, LooksUpEveryKeyInOrderWithTheWholeText) {
    zktest::useConfig("");
    zk::LogManager &log = zk::LogManager::getInstance();
    ASSERT_EQ(0, log.startUp());
    // Level 25 is high enough for match() to log its calls. It is raised only around the load,
    // which keeps the trace to the lookups made there.
    log.setLogLevel(25);
    zk::Config::getInstance().loadConfig("frame_time:50,");
    log.setLogLevel(0);
    log.shutDown();
    // The order is part of the check. A key added to loadConfig(), or moved in it, has to be added
    // or moved here at the same place.
    const std::vector<std::string> keys = {"frame_time",
                                           "font_scale",
                                           "window_horizontal_pixels",
                                           "window_vertical_pixels",
                                           "window_horizontal_chars",
                                           "window_vertical_chars",
                                           "window_background_color",
                                           "window_style",
                                           "window_title",
                                           "show_mouse",
                                           "headless",
                                           "font_file",
                                           "logfile",
                                           "random_seed",
                                           "networking",
                                           "grid_width",
                                           "grid_height",
                                           "quadtree_depth",
                                           "quadtree_threshold",
                                           "sprite_file_limit",
                                           "display_backend",
                                           "key_release_time",
                                           "window_stretch"};
    std::vector<std::string> calls;
    for (const std::string &line : zktest::logMessages("zelkor.log")) {
        // rfind() with position 0 tests for a prefix, so other lines logged at this level are left
        // out.
        if (line.rfind("match(\"", 0) == 0) calls.push_back(line);
    }
    std::vector<std::string> expected;
    // Each lookup gets the whole text, not what an earlier one left over, and is made even for
    // keys the text doesn't hold.
    for (const std::string &key : keys) expected.push_back("match(\"frame_time:50,\", \"" + key + "\")");
    EXPECT_EQ(expected, calls);
}

TEST_F(ConfigTest, EveryColourWord) {
    const char *words[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
    // The place of a word in the list is also its colour number, so the order of words must follow
    // the enum: yellow is 3, cyan is 6.
    for (int i = 0; i < 8; i++) {
        zk::Config::getInstance().loadConfig(std::string("window_background_color:") + words[i] + ",");
        EXPECT_EQ(i, static_cast<int>(zk::Config::getInstance().getWindowBackgroundColor())) << words[i];
    }
}

TEST_F(ConfigTest, UnsupportedColourAndStyleAreReportedAtAnyLevelAndKeepTheSetting) {
    std::vector<std::string> messages =
        loadFile("window_background_color:pink,\nwindow_style:window,\nframe_time:50,\n");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. A list with a single message does without them.
    EXPECT_EQ((std::vector<std::string>{"loadConfig(): Unsupported window color 'pink'",
                                        "loadConfig(): Unsupported window style 'window'"}),
              messages);
    const zk::Config &c = zk::Config::getInstance();
    EXPECT_EQ(zk::BLACK, c.getWindowBackgroundColor());
    EXPECT_EQ(5, c.getWindowStyle());
    // The pair after the two refused ones is still read: a bad value doesn't end the load.
    EXPECT_EQ(50, c.getFrameTime());

    // Words are case-sensitive, and a colour set earlier stays.
    zk::Config::getInstance().setWindowBackgroundColor(zk::RED);
    zk::Config::getInstance().setWindowStyle(8);
    messages = stderrMessages(
        [] { zk::Config::getInstance().loadConfig("window_background_color:Yellow,window_style:Default,"); });
    EXPECT_EQ((std::vector<std::string>{"loadConfig(): Unsupported window color 'Yellow'",
                                        "loadConfig(): Unsupported window style 'Default'"}),
              messages);
    EXPECT_EQ(zk::RED, c.getWindowBackgroundColor());
    EXPECT_EQ(8, c.getWindowStyle());

    // A release time below 1 ms would leave the game with keys that are never held. A backend name
    // is kept as written: which names a build holds is checked at start-up.
    zk::Config::getInstance().setDisplayBackend("terminal");
    messages = stderrMessages(
        [] { zk::Config::getInstance().loadConfig("display_backend:tty,key_release_time:0,"); });
    EXPECT_EQ((std::vector<std::string>{"loadConfig(): Unsupported key release time '0'"}), messages);
    EXPECT_EQ("tty", c.getDisplayBackend());
    EXPECT_EQ(150, c.getKeyReleaseTime());

    // A word with a printf directive in it is printed, not interpreted.
    messages = loadFile("window_background_color:%s%n%s,");
    EXPECT_EQ(std::vector<std::string>{"loadConfig(): Unsupported window color '%s%n%s'"}, messages);
}

TEST_F(ConfigTest, VeryLongLines) {
    std::string long_key(1 << 20, 'x');
    std::string long_title(100000, 'T');
    std::vector<std::string> messages =
        loadFile(long_key + ":1,\nframe_time:50,\nwindow_title:" + long_title + ",\n");
    // The key of 1,048,576 characters draws one warning and nothing else does. This has to be an
    // ASSERT, since the next line reads messages[0].
    ASSERT_EQ(1u, messages.size());
    // A position of 0 means that the message starts with this text; the rest of it is not
    // compared.
    EXPECT_EQ(0u, messages[0].find("Config::readConfig(): Warning! Unknown key 'xxx"));
    EXPECT_EQ(50, zk::Config::getInstance().getFrameTime());
    EXPECT_EQ(long_title, zk::Config::getInstance().getWindowTitle());
}

TEST_F(ConfigTest, BinaryJunkLeavesTheOtherSettingsAlone) {
    // The standard fixes the sequence of mt19937 for a given seed, so the junk is the same on each
    // run and a failure can be repeated.
    std::mt19937 generator(42);
    std::string junk;
    for (int i = 0; i < 64 * 1024; i++) junk += static_cast<char>(generator() & 0xff);
    // The length is given because a string built from the literal alone would end at its first
    // zero byte.
    junk += std::string("\0\0\xff\xfe", 4);
    // The good pair comes first on a line of its own, so the junk can neither run into it nor, as
    // the first value wins, replace it. The returned messages are ignored.
    loadFile("frame_time:50,\n" + junk + "\n");
    const zk::Config &c = zk::Config::getInstance();
    EXPECT_EQ(50, c.getFrameTime());
    EXPECT_EQ(80, c.getWindowHorizontalChars());
    EXPECT_EQ("Zelkor", c.getWindowTitle());
    EXPECT_EQ("zelkor.log", c.getLogFile());

    // Junk alone: every setting keeps its default.
    zk::Config::getInstance().reset();
    loadFile(junk);
    expectDefaults();
}

TEST_F(ConfigTest, ReportListsEverySettingAtLevelOne) {
    zktest::useConfig("");
    zk::LogManager &log = zk::LogManager::getInstance();
    ASSERT_EQ(0, log.startUp());
    zk::Config &c = zk::Config::getInstance();
    c.writeConfig();  // level 0: nothing

    log.setLogLevel(1);
    c.setWindowHorizontalChars(100);
    c.setWindowBackgroundColor(zk::CYAN);
    c.setFrameTime(50);
    c.setWindowTitle("Maze");
    c.setShowMouse(true);
    c.setRandomSeed(-1);
    c.setGridWidth(21);
    c.setQuadtreeThreshold(3);
    // Leaves no trace in the report, which has no line for the font scale.
    c.setFontScale(9.5f);
    c.writeConfig();
    c.setWindowStyle(8);
    c.writeConfig();
    c.setWindowStyle(3);  // any style but 5 reads as full screen
    c.writeConfig();
    log.shutDown();

    const std::string DASHES = "-----------------------------------";
    // What one writeConfig() call writes: 24 lines, with the values set above and defaults
    // elsewhere. The colour appears as its number, 6 for cyan.
    std::vector<std::string> report = {DASHES,
                                       "Zelkor configuration:",
                                       "  Window horizontal pixels: 1024",
                                       "  Window vertical pixels: 768",
                                       "  Window horizontal characters: 100",
                                       "  Window vertical characters: 24",
                                       "  Window background color: 6",
                                       "  Frame time: 50",
                                       "  Window style: default",
                                       "  Window title: Maze",
                                       "  Show mouse: true",
                                       "  Headless: false",
                                       "  Font file: zk-font.ttf",
                                       "  Log file: zelkor.log",
                                       "  Random seed: -1",
                                       "  Networking: false",
                                       "  Grid width: 21",
                                       "  Grid height: 8",
                                       "  Quadtree threshold: 3",
                                       "  Quadtree depth: 10",
                                       "  Display backend: window",
                                       "  Key release time: 150",
                                       "  Window stretch: false",
                                       DASHES};
    // The copy is taken before the style line, at index 8, is changed. It stands for the first
    // report, and the two changed copies added after it stand for styles 8 and 3.
    std::vector<std::string> expected = report;
    report[8] = "  Window style: fullscreen";
    expected.insert(expected.end(), report.begin(), report.end());
    expected.insert(expected.end(), report.begin(), report.end());
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    // Three reports of 24 lines make 72. The count also proves that the call at level 0, the
    // setters and the log's own start and stop add no line.
    ASSERT_EQ(expected.size(), lines.size());
    EXPECT_EQ(expected, lines);
}

}  // namespace
