/*
 * Checks how sprites, sounds and music are loaded, looked up by label and unloaded, judging by
 * return codes, by the loaded objects and by the text of the log. A fixture test picks or writes a
 * file, loads it through rm and inspects the result while the engine runs. It then usually calls
 * stop(), which shuts the engine down and hands back the log lines to search. The managers are
 * singletons shared by the whole test process, so each fixture test starts the engine and leaves
 * it stopped. Helpers build audio files byte by byte: playable tones, and files whose headers
 * declare a chosen length.
 */
#include "ResourceManager.h"

#include "BuildOptions.h"
#include "Config.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Music.h"
#include "Object.h"
#include "Sprite.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <cmath>    // std::sin
#include <cstdio>   // std::remove
#include <cstdint>  // uint32_t, uint64_t
#include <filesystem>
#include <fstream>
#include <iterator>  // std::istreambuf_iterator
#include <string>
#include <sys/resource.h>  // getrusage
#include <unistd.h>        // truncate
#include <vector>

#if ZK_HAS_AUDIO
#include <SFML/Audio.hpp>
#endif

using zk::ResourceManager;

namespace {

std::string fixture(const std::string &name) { return zktest::sourcePath("tests/fixtures/sprites/" + name); }

// A mono 16-bit WAV file of a quiet tone, written byte by byte so that builds without the audio
// library write it too.
std::string writeTone(const std::string &name, float seconds) {
    // The sample count is cut to a whole number: 0.1 s gives 2205 samples, and 0.05 s gives 1102
    // (from 1102.5), so 2204 bytes of data after a 44-byte header.
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::string bytes;
    // Appends the low size bytes of value, lowest first, as WAV requires on any host: put(22050,
    // 4) writes 22 56 00 00 in hex.
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; i++) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus two
    // bytes a sample.
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    // Bytes a second, then bytes per sample frame, then bits per sample. With one 16-bit channel
    // these are rate * 2, 2 and 16, and they must change together if the format does.
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(samples * 2, 4);
    // A negative sample goes through int16_t and then uint16_t, so put() gets its two's complement
    // bits: -1 is written as ff ff.
    for (uint32_t i = 0; i < samples; i++)
        put(static_cast<uint16_t>(static_cast<int16_t>(4000 * std::sin(i * 0.1f))), 2);
    zktest::writeFile(name, bytes);
    return name;
}

}  // namespace

// Gives each test a started engine with logging on. A test that wants the log calls stop() itself
// as its last step with the engine; TearDown() covers the tests that don't, and those that an
// ASSERT ended early.
class ResourceManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The headless configuration has to be in place before startUp(). If startUp() fails, the
        // ASSERT skips the test's body, but GoogleTest still calls TearDown(), which is why that
        // asks isStarted() first.
        zktest::useHeadlessConfig();
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
        zk::LogManager::getInstance().setLogLevel(5);
    }
    void TearDown() override {
        if (zk::GameManager::getInstance().isStarted()) stop();
    }
    // Stops the engine and returns the log's messages.
    std::vector<std::string> stop() {
        // The log file is read after the engine has shut down. Whatever a test wants to ask of rm
        // or of a loaded object has to come before this call.
        zk::LogManager::getInstance().setLogLevel(0);
        zk::GameManager::getInstance().shutDown();
        return zktest::logMessages("zelkor.log");
    }
    // Bound when the fixture is constructed, before SetUp() runs, so it merely names the
    // singleton; loading works once the engine has started.
    ResourceManager &rm = ResourceManager::getInstance();
};

// Both files must give the same sprite, so CRLF line ends may not leave a carriage return in a row
// or count towards its width.
TEST_F(ResourceManagerTest, WorkedExampleLoads) {
    for (const char *file : {"ship.txt", "ship-crlf.txt"}) {
        ASSERT_EQ(0, rm.loadSprite(fixture(file), file)) << file;
        zk::Sprite *p = rm.getSprite(file);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(file, p->getLabel());
        EXPECT_EQ(3, p->getWidth());
        EXPECT_EQ(2, p->getHeight());
        EXPECT_EQ(zk::YELLOW, p->getColor());
        EXPECT_EQ('#', p->getTransparency());
        EXPECT_EQ(5, p->getSlowdown());
        ASSERT_EQ(2, p->getFrameCount());
        // A frame's string is its rows joined with no separator: for width 3 and height 2, "#o#"
        // and "/|\" make six characters.
        EXPECT_EQ("#o#/|\\", p->getFrame(0).getString());
        EXPECT_EQ("#O#/|\\", p->getFrame(1).getString());
    }
    auto lines = stop();
    EXPECT_TRUE(zktest::contains(lines, "ResourceManager::loadSprite(): Sprite 'ship.txt' loaded."));
    EXPECT_TRUE(zktest::contains(lines, "\tTransparency: #"));
    EXPECT_TRUE(zktest::contains(lines, "\t       Color: yellow"));
}

// Without color, transparency and slowdown the load still succeeds. Each missing key gets its own
// warning, and the sprite gets white, 0 and 0.
TEST_F(ResourceManagerTest, OptionalHeaderKeysDefault) {
    ASSERT_EQ(0, rm.loadSprite(fixture("ship-plain.txt"), "plain"));
    zk::Sprite *p = rm.getSprite("plain");
    EXPECT_EQ(zk::WHITE, p->getColor());
    EXPECT_EQ(0, p->getTransparency());
    EXPECT_EQ(0, p->getSlowdown());
    auto lines = stop();
    for (const char *key : {"color", "transparency", "slowdown"}) {
        EXPECT_TRUE(zktest::contains(
            lines, std::string("ResourceManager::loadSprite(): Warning! No '") + key + "' in header."))
            << key;
    }
    // The log words the defaults differently from the getters: transparency 0 is shown as (none)
    // and the white that was filled in as default.
    EXPECT_TRUE(zktest::contains(lines, "\tTransparency: (none)"));
    EXPECT_TRUE(zktest::contains(lines, "\t       Color: default"));
}

TEST_F(ResourceManagerTest, ReportedButAcceptedOddities) {
    ASSERT_EQ(0, rm.loadSprite(fixture("colour-misspelt.txt"), "colour"));
    // The misspelt key is not matched as a color, so the sprite stays white and the line turns up
    // among the unused HEADER lines checked below.
    EXPECT_EQ(zk::WHITE, rm.getSprite("colour")->getColor());
    ASSERT_EQ(0, rm.loadSprite(fixture("repeated-key.txt"), "repeated"));
    EXPECT_EQ(9, rm.getSprite("repeated")->getSlowdown());  // the last occurrence wins
    ASSERT_EQ(0, rm.loadSprite(fixture("tab-in-frame.txt"), "tab"));
    // A tab counts as one character of the width and is kept as it is, not expanded: "#", tab, "#"
    // is a full row of three.
    EXPECT_EQ("#\t#/|\\", rm.getSprite("tab")->getFrame(0).getString());
    auto lines = stop();
    EXPECT_TRUE(zktest::contains(lines, "ResourceManager::loadSprite(): Warning! Unused HEADER lines:"));
    EXPECT_TRUE(zktest::contains(lines, "\t'colour red'"));
    EXPECT_TRUE(zktest::contains(lines, "matchLineInt(): Warning! 'slowdown 9' matches multiple lines."));
    EXPECT_TRUE(zktest::contains(lines, "\t'speed fast'"));
}

// Each case pairs a broken file with log lines it must cause. The file name doubles as the label,
// which ties the closing "not loaded" message to its case.
TEST_F(ResourceManagerTest, MalformedFilesAreRejectedWithTheirReasons) {
    struct Case {
        const char *file;
        std::vector<std::string> messages;
    };
    // Line numbers in the messages count from 1 at the top of the file, not of the BODY. The two
    // cases with huge frame counts must be turned down by comparing the count with the BODY's 6
    // lines, not by trying to make room for the frames.
    const Case cases[] = {
        {"long-line.txt", {"\tError! Line 11: Line length is 4 (frame width is 3).", "\tLine 11: '/|\\\\'"}},
        {"missing-frame.txt",
         {"\tError! Line 16: No more frame data.",
          "ResourceManager::loadSprite(): Error! No frame data to add."}},
        {"extra-frame.txt",
         {"ResourceManager::loadSprite(): Error! Extra BODY:", "\tline 16: #x#", "\tline 17: /|\\",
          "\tline 18: end"}},
        {"capital-color.txt",
         {"ResourceManager::loadSprite(): Error! Unrecognized color 'Red'.",
          "  Valid colors are: black, red, green, yellow,",
          "                    blue, magenta, cyan and white."}},
        {"blank-first-line.txt", {"readData(): Error line 1! Expected '<HEADER>', have ''."}},
        {"no-final-newline.txt",
         {"getLine(): Error! Unexpected end of file.", "readData(): Error! Never encountered '</FOOTER>'."}},
        {"empty-body-line.txt", {"readData(): Error! Never encountered '</BODY>'."}},
        {"missing-end.txt", {"\tError! Line 12: Expected 'end'.", "\tLine 12: 'ned'"}},
        {"body-ends-in-frame.txt", {"\tError! Line 14: No more frame data."}},
        {"missing-width.txt", {"ResourceManager::loadSprite(): Error! Missing 'width' in header."}},
        {"bare-key.txt", {"ResourceManager::loadSprite(): Error! Missing 'width' in header."}},
        {"missing-version.txt",
         {"ResourceManager::loadSprite(): Error! Missing 'version' in FOOTER (line 18)."}},
        {"zero-frames.txt", {"ResourceManager::loadSprite(): Error! 'frames' must be positive, not 0."}},
        {"negative-width.txt", {"ResourceManager::loadSprite(): Error! 'width' must be positive, not -3."}},
        {"huge-frames.txt",
         {"ResourceManager::loadSprite(): Error! Header asks for 2000000000 frames but the BODY has only 6 "
          "lines."}},
        {"enormous-number.txt",
         {"ResourceManager::loadSprite(): Error! Header asks for 2147483647 frames but the BODY has only 6 "
          "lines."}},
        {"no-such-file.txt",
         {"ResourceManager::loadSprite(): Error! Cannot open file '" + fixture("no-such-file.txt") + "'."}},
    };
    // The length is passed explicitly because the text begins with a NUL byte; built from the bare
    // literal, the string would end there and the file would be empty.
    zktest::writeFile("junk.txt", std::string("\x00\xff<HEADER>\x01\n\x7f\x80garbage\r\r\n", 23));
    for (const Case &c : cases) EXPECT_EQ(-1, rm.loadSprite(fixture(c.file), c.file)) << c.file;
    EXPECT_EQ(-1, rm.loadSprite("junk.txt", "junk"));
    // A rejected file must leave nothing behind under its label, not even a partly read sprite.
    for (const Case &c : cases) EXPECT_EQ(nullptr, rm.getSprite(c.file)) << c.file;

    auto lines = stop();
    for (const Case &c : cases) {
        for (const std::string &m : c.messages)
            EXPECT_TRUE(zktest::contains(lines, m)) << c.file << ": " << m;
        // Some reasons are the same for two cases, such as the missing 'width', so finding one
        // does not prove which file caused it. This line carries the label and does.
        EXPECT_TRUE(zktest::contains(
            lines, std::string("ResourceManager::loadSprite(): Sprite '") + c.file + "' not loaded."))
            << c.file;
    }
}

TEST_F(ResourceManagerTest, TallAndManyFrameFilesLoadWhole) {
    // Rows and frames are read in time linear in the file; the bench program times them.
    struct Case {
        int frames;
        int height;
    };
    // One frame of 80000 rows and 20000 frames of one row stress the two loops separately.
    for (Case c : {Case{1, 80000}, Case{20000, 1}}) {
        std::string name = "big-" + std::to_string(c.frames) + ".txt";
        {
            // The inner block closes the stream, so the whole file is written out before
            // loadSprite() opens it.
            std::ofstream out(name);
            out << "<HEADER>\nframes " << c.frames << "\nwidth 2\nheight " << c.height
                << "\n</HEADER>\n<BODY>\n";
            for (int f = 0; f < c.frames; f++) {
                // A row's letter follows from its number and its digit from its frame, so a row
                // that is lost or out of place shows up at the ends of the last frame.
                for (int row = 0; row < c.height; row++)
                    out << static_cast<char>('a' + row % 26) << f % 10 << "\n";
                out << "end\n";
            }
            out << "</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n";
        }
        ASSERT_EQ(0, rm.loadSprite(name, name));
        zk::Sprite *p = rm.getSprite(name);
        ASSERT_EQ(c.frames, p->getFrameCount());
        std::string last = p->getFrame(c.frames - 1).getString();
        // With two characters a row, the tall file's frame has 160000 characters, from "a0" to
        // "x0" (79999 % 26 is 23). The last of the 20000 frames is just "a9" (19999 % 10 is 9).
        ASSERT_EQ(static_cast<size_t>(2 * c.height), last.size());
        char digit = static_cast<char>('0' + (c.frames - 1) % 10);
        EXPECT_EQ(std::string("a") + digit, last.substr(0, 2));
        EXPECT_EQ(std::string(1, static_cast<char>('a' + (c.height - 1) % 26)) + digit,
                  last.substr(last.size() - 2));
    }
}

TEST_F(ResourceManagerTest, FileAboveTheSizeLimitIsRefused) {
    // The limit is changed while the manager is down, and the following startUp() brings it up
    // with the new value.
    rm.shutDown();
    zk::Config::getInstance().setSpriteFileLimit(100);
    rm.startUp();
    EXPECT_EQ(-1, rm.loadSprite(fixture("ship.txt"), "ship"));
    EXPECT_EQ(nullptr, rm.getSprite("ship"));
    rm.shutDown();
    // Config keeps its value across the manager's restart, so the default is put back. Loading the
    // same file then shows that its size alone caused the refusal.
    zk::Config::getInstance().setSpriteFileLimit(zk::DEFAULT_SPRITE_FILE_LIMIT);
    rm.startUp();
    EXPECT_EQ(0, rm.loadSprite(fixture("ship.txt"), "ship"));
    auto lines = stop();
    bool refused = false;
    // The message is matched by its start and its end, because the path and the file's size in the
    // middle depend on the checkout.
    for (const std::string &line : lines)
        refused = refused || (line.find("ResourceManager::loadSprite(): Error! File '") == 0 &&
                              line.find("bytes; the limit is 100 (sprite_file_limit).") != std::string::npos);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(zktest::contains(lines, "ResourceManager::loadSprite(): Sprite 'ship' not loaded."));
}

// The same file under different labels takes a place each time, so s0 to s999 fill the table of
// 1000. Unloading one must free exactly one place and leave the others findable.
TEST_F(ResourceManagerTest, SpriteTableLimitAndUnload) {
    for (int i = 0; i < zk::MAX_SPRITES; i++)
        ASSERT_EQ(0, rm.loadSprite(fixture("ship.txt"), "s" + std::to_string(i)));
    EXPECT_EQ(-1, rm.loadSprite(fixture("ship.txt"), "one-too-many"));
    EXPECT_EQ(0, rm.unloadSprite("s0"));
    EXPECT_EQ(nullptr, rm.getSprite("s0"));
    EXPECT_NE(nullptr, rm.getSprite("s999"));
    EXPECT_EQ(-1, rm.unloadSprite("nobody"));
    EXPECT_EQ(0, rm.loadSprite(fixture("ship.txt"), "room-again"));
    auto lines = stop();
    EXPECT_TRUE(zktest::contains(
        lines, "ResourceManager::loadSprite(): Error! Cannot add more Sprites (max is 1000)."));
    EXPECT_TRUE(zktest::contains(lines, "ResourceManager::getSprite(): Warning! Sprite 's0' not found."));
}

// Callers may keep a Sound pointer while other sounds come and go. Unloading the first of three is
// the telling case, since closing the gap by moving the later ones would leave both held pointers
// on the wrong sound.
TEST_F(ResourceManagerTest, SoundPointersOutliveUnloadingOthers) {
    ASSERT_EQ(0, rm.loadSound(writeTone("a.wav", 0.1f), "a"));
    ASSERT_EQ(0, rm.loadSound(writeTone("b.wav", 0.2f), "b"));
    ASSERT_EQ(0, rm.loadSound(writeTone("c.wav", 0.3f), "c"));
    zk::Sound *p_b = rm.getSound("b");
    zk::Sound *p_c = rm.getSound("c");
#if ZK_HAS_AUDIO
    // The tones differ in length, 4410 and 6615 samples, so a pointer that ended up on another
    // sound's buffer would give the wrong count.
    size_t b_samples = p_b->getSound().getBuffer()->getSampleCount();
    size_t c_samples = p_c->getSound().getBuffer()->getSampleCount();
#endif
    ASSERT_EQ(0, rm.unloadSound("a"));
    EXPECT_EQ(nullptr, rm.getSound("a"));
    // Pointers taken before the unload still name their own sounds.
    EXPECT_EQ(p_b, rm.getSound("b"));
    EXPECT_EQ(p_c, rm.getSound("c"));
    EXPECT_EQ("b", p_b->getLabel());
    EXPECT_EQ("c", p_c->getLabel());
    p_b->play();
    p_c->play();
#if ZK_HAS_AUDIO
    EXPECT_EQ(b_samples, p_b->getSound().getBuffer()->getSampleCount());
    EXPECT_EQ(c_samples, p_c->getSound().getBuffer()->getSampleCount());
    EXPECT_EQ(sf::Sound::Playing, p_b->getStatus());
    EXPECT_EQ(sf::Sound::Playing, p_c->getStatus());
#endif
    EXPECT_EQ(-1, rm.unloadSound("a"));
    EXPECT_EQ(-1, rm.loadSound("missing.wav", "missing"));
    EXPECT_EQ(0, rm.loadSound("a.wav", ""));  // an empty label is accepted, into the freed place
    // Filling the freed place must not move b either.
    EXPECT_EQ(p_b, rm.getSound("b"));
    auto lines = stop();
    EXPECT_TRUE(zktest::contains(
        lines, "ResourceManager::loadSound(): Error! Cannot load sound from file 'missing.wav'."));
    EXPECT_TRUE(zktest::contains(lines, "ResourceManager::getSound(): Warning! Sound 'a' not found."));
}

// A sprite in use by an object can't be unloaded: the call fails and the object goes on drawing
// it. Once the object is gone, the same call succeeds.
TEST_F(ResourceManagerTest, ShownSpriteIsNotUnloaded) {
    ASSERT_EQ(0, rm.loadSprite(fixture("ship.txt"), "ship"));
    zk::Object *p_o = new zk::Object;
    ASSERT_EQ(0, p_o->setSprite("ship"));
    EXPECT_EQ(-1, rm.unloadSprite("ship"));
    // Freed memory here is what the sanitizer build reports.
    p_o->draw();
    EXPECT_EQ(2, p_o->getAnimation().getSprite()->getFrameCount());
    // markForDelete() is followed by update() so that the object is really deleted; the unload
    // after it depends on that.
    zk::WorldManager::getInstance().markForDelete(p_o);
    zk::WorldManager::getInstance().update();
    EXPECT_EQ(0, rm.unloadSprite("ship"));
    auto lines = stop();
    EXPECT_TRUE(zktest::contains(
        lines,
        "ResourceManager::unloadSprite(): Error! Sprite 'ship' is shown by 1 object(s); not unloaded."));
}

// Takes one good WAV file and spoils a single header field at a time, so each refusal can be put
// down to that field.
TEST_F(ResourceManagerTest, AudioFilesThatCanNeverPlayAreRefused) {
    std::string tone = writeTone("tone.wav", 0.05f);
    std::string bytes;
    {
        std::ifstream in(tone, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The offsets used below hold for this exact layout: channels at 22, sample rate at 24, and
    // the data chunk's name at 36 with its size at 40. A change to writeTone()'s header has to be
    // followed here.
    ASSERT_GT(bytes.size(), 44u);
    ASSERT_EQ("data", bytes.substr(36, 4));
    // Overwrites bytes in a copy, leaving the good file's bytes intact for the next case. The
    // field must lie inside the file; the furthest one ends at byte 44, which the size check above
    // covers.
    auto patched = [&](const std::string &name, size_t offset, std::vector<unsigned char> field) {
        std::string copy = bytes;
        for (size_t i = 0; i < field.size(); i++) copy[offset + i] = static_cast<char>(field[i]);
        std::ofstream(name, std::ios::binary) << copy;
        return name;
    };
    std::filesystem::create_directory("a-folder.wav");
    struct Case {
        std::string file;
        const char *reason;
    };
    // Fields are little-endian: 00 00 00 40 is 0x40000000, or 1073741824 bytes, in a file of about
    // 2 KB.
    const Case cases[] = {
        {"a-folder.wav", "is not a regular file"},
        {patched("claims-1gib.wav", 40, {0, 0, 0, 0x40}), "chunk 'data' claims 1073741824 bytes"},
        {patched("claims-4gib.wav", 40, {0xff, 0xff, 0xff, 0xff}), "chunk 'data' claims 4294967295 bytes"},
        {patched("channels-65535.wav", 22, {0xff, 0xff}), "65535 channels cannot be played"},
        {patched("channels-0.wav", 22, {0, 0}), "0 channels cannot be played"},
        {patched("rate-0.wav", 24, {0, 0, 0, 0}), "sample rate 0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(-1, rm.loadSound(c.file, c.file)) << c.file;
        EXPECT_EQ(-1, rm.loadMusic(c.file, c.file)) << c.file;
    }
    // The unspoilt tone loads, so the refusals above come from the patches and not from the tone
    // itself.
    EXPECT_EQ(0, rm.loadMusic(tone, "tone"));
    auto lines = stop();
    for (const Case &c : cases) {
        // The sound and music loaders each report under their own prefix, so every case must be
        // found twice, with its file name and reason on the same line.
        for (const char *op : {"Sound::loadSound(): Error! ", "Music::loadMusic(): Error! "}) {
            bool found = false;
            for (const std::string &line : lines)
                found = found || (line.find(op) == 0 && line.find(c.file) != std::string::npos &&
                                  line.find(c.reason) != std::string::npos);
            EXPECT_TRUE(found) << op << c.file;
        }
    }
}

// Music has no size limit, so what is not audio is refused by its header, before anything reads on: a
// sparse file of 10 GB is no slower to refuse than a small one.
TEST_F(ResourceManagerTest, MusicThatIsNotAudioIsRefusedByItsHeader) {
    { std::ofstream("not-audio.wav", std::ios::binary) << "This is no audio file at all."; }
    // truncate() lengthens the file with a hole that reads as zeros. The LL keeps the product in
    // 64 bits; 10000000000 does not fit an int.
    ASSERT_EQ(0, truncate("not-audio.wav", 10LL * 1000 * 1000 * 1000));
    EXPECT_EQ(-1, rm.loadMusic("not-audio.wav", "big"));
    auto lines = stop();
    EXPECT_TRUE(zktest::contains(
        lines, "Music::loadMusic(): Error! 'not-audio.wav': not a WAV, FLAC or Ogg Vorbis file."));
    std::remove("not-audio.wav");
}

TEST_F(ResourceManagerTest, SoundAndMusicLimits) {
    std::string tone = writeTone("tone.wav", 0.05f);
    for (int i = 0; i < zk::MAX_SOUNDS; i++) ASSERT_EQ(0, rm.loadSound(tone, "s" + std::to_string(i)));
    EXPECT_EQ(-1, rm.loadSound(tone, "one-too-many"));
    for (int i = 0; i < zk::MAX_MUSICS; i++) ASSERT_EQ(0, rm.loadMusic(tone, "m" + std::to_string(i)));
    // A track unloaded while it plays keeps its place: the table stays full.
    zk::Music *p_playing = rm.getMusic("m0");
    ASSERT_NE(nullptr, p_playing);
    p_playing->play(true);
    EXPECT_TRUE(p_playing->isPlaying());
    EXPECT_EQ(0, rm.unloadMusic("m0"));
    // The label is gone at once, though the place is still taken until the track stops.
    EXPECT_EQ(nullptr, rm.getMusic("m0"));
    EXPECT_EQ(-1, rm.loadMusic(tone, "still-full"));
    // Stopped, its place is free again; and a game that loads and unloads a tune over and over never
    // runs out.
    p_playing->stop();
    // The other 49 tracks stay loaded, so all 100 rounds must go through the one free place. If an
    // unload failed to free it, the second round would already fail.
    for (int i = 0; i < 2 * zk::MAX_MUSICS; i++) {
        ASSERT_EQ(0, rm.loadMusic(tone, "again")) << i;
        ASSERT_EQ(0, rm.unloadMusic("again")) << i;
    }
    EXPECT_EQ(0, rm.loadMusic(tone, "last"));
    EXPECT_EQ(-1, rm.loadMusic(tone, "one-too-many"));
    EXPECT_NE(nullptr, rm.getMusic("m49"));
    auto lines = stop();
    EXPECT_TRUE(zktest::contains(
        lines, "ResourceManager::loadSound(): Error! Unable to add more sounds (max is 100)."));
    EXPECT_TRUE(zktest::contains(
        lines, "ResourceManager::loadMusic(): Error! Unable to add more musics (max is 50)."));
}

namespace {

// Lowest byte first: littleEndian(44100, 4) gives 44 ac 00 00 in hex. At most 8 bytes may be asked
// for, as the shift must stay below 64 bits.
std::string littleEndian(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; i++) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// A WAV header and its samples: 16-bit mono at rate samples a second.
std::string wavFile(uint32_t rate, uint32_t data_bytes) {
    std::string fmt = littleEndian(1, 2) + littleEndian(1, 2) + littleEndian(rate, 4) +
                      littleEndian(rate * 2, 4) + littleEndian(2, 2) + littleEndian(16, 2);
    // body starts at "WAVE", after the 8 bytes the RIFF size leaves out, so its own length is that
    // size. The samples are zeros, which is silence.
    std::string body = "WAVEfmt " + littleEndian(16, 4) + fmt + "data" + littleEndian(data_bytes, 4) +
                       std::string(data_bytes, '\0');
    return "RIFF" + littleEndian(body.size(), 4) + body;
}

// A 42-byte FLAC stream header declaring frames samples of 16-bit mono at 44100 Hz, with no audio.
std::string flacFile(uint64_t frames) {
    const uint32_t rate = 44100;
    // The stream information block: block sizes, frame sizes left at 0 for unknown, then the
    // packed fields, then a 16-byte checksum left at 0. Lengths are given because the literals
    // contain NUL bytes.
    std::string info = std::string("\x10\x00\x10\x00", 4) + std::string(6, '\0');
    // The fields are not byte-aligned: 20 bits of rate, 3 of channels less one, 5 of bits per
    // sample less one, 36 of sample count. 44100 is 0xAC44, so the first three bytes are 0a, c4
    // and 40; the fourth holds f0 and the count's top four bits.
    info += static_cast<char>(rate >> 12);
    info += static_cast<char>((rate >> 4) & 0xff);
    info += static_cast<char>(((rate & 0x0f) << 4) | (0 << 1) | (15 >> 4));
    info += static_cast<char>(((15 & 0x0f) << 4) | ((frames >> 32) & 0x0f));
    for (int shift = 24; shift >= 0; shift -= 8) info += static_cast<char>((frames >> shift) & 0xff);
    info += std::string(16, '\0');
    // 0x80 marks this as the last metadata block, of type 0, and 0x22 is its length of 34 bytes.
    return "fLaC" + std::string("\x80\x00\x00\x22", 4) + info;
}

// Makes a page with one packet in one segment, so the packet must be shorter than 255 bytes; a
// segment of 255 would mean that the packet goes on. Both pages carry stream number 1 and so
// belong together, and sequence numbers them.
std::string oggPage(int type, uint64_t granule, uint32_t sequence, const std::string &packet) {
    return "OggS" + std::string(1, '\0') + std::string(1, static_cast<char>(type)) +
           littleEndian(granule, 8) + littleEndian(1, 4) + littleEndian(sequence, 4) + littleEndian(0, 4) +
           std::string(1, '\1') + std::string(1, static_cast<char>(packet.size())) + packet;
}

// An Ogg Vorbis identification page, mono at 44100 Hz, and a last page whose sample position
// declares frames samples.
std::string oggFile(uint64_t frames) {
    std::string ident = "\x01vorbis" + littleEndian(0, 4) + "\x01" + littleEndian(44100, 4) +
                        std::string(12, '\0') + "\xb8\x01";
    // Type 2 marks the first page of a stream and 4 the last. The last page's position is the
    // stream's length in samples, so it declares any length with almost no data.
    return oggPage(2, 0, 0, ident) + oggPage(4, frames, 1, std::string(1, '\0'));
}

// The kernel's high-water mark, in kilobytes on Linux. It never falls, so the difference between
// two calls is how far the peak rose in between.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

// The decoder allocates for the length a header declares before it decodes a sample: a sound
// declaring more than ten minutes is refused first, in every format the decoder takes, whatever
// its file name says. Music streams, so its length is not limited.
TEST_F(ResourceManagerTest, SoundsDeclaringMoreThanTenMinutesAreRefusedInEveryFormat) {
    struct Case {
        std::string file;
        std::string bytes;
        const char *reason;
    };
    // Seconds are samples divided by rate, cut to a whole number: 1500000000 / 44100 gives 34013.
    // At 1 Hz, 1202 bytes of 16-bit samples already last 601 seconds, so a limit on file size
    // alone would not catch it. A FLAC count of 0 means that the length is unknown.
    const Case cases[] = {
        {"lying-flac.wav", flacFile(1500000000),
         "its header declares 34013 seconds; a sound is at most 600 seconds"},
        {"lying.ogg", oggFile(44100ull * 700),
         "its header declares 700 seconds; a sound is at most 600 seconds"},
        {"one-hertz.wav", wavFile(1, 2 * 601),
         "its header declares 601 seconds; a sound is at most 600 seconds"},
        {"no-length.flac", flacFile(0), "its header declares no length"},
    };
    const long before = peakKilobytes();
    for (const Case &c : cases) {
        zktest::writeFile(c.file, c.bytes);
        EXPECT_EQ(-1, rm.loadSound(c.file, c.file)) << c.file;
    }
    // Decoding the first case at its declared length would take about 3 GB. This is checked before
    // the ten-minute sound below, whose own 9.6 MB of samples would blur the figure.
    EXPECT_LT((peakKilobytes() - before) / 1024, 100);
    // At the limit, and real files of each format, load.
    zktest::writeFile("ten-minutes.wav", wavFile(8000, 2 * 8000 * 600));
    // 4800000 samples at 8000 Hz are exactly 600 seconds; the limit itself is allowed.
    EXPECT_EQ(0, rm.loadSound("ten-minutes.wav", "at-the-limit"));
    // writeTone() writes WAV data under all three names, so an .ogg or .flac ending must not keep
    // the file from loading, as a sound or as music.
    for (const char *name : {"tone.wav", "tone.ogg", "tone.flac"}) {
        EXPECT_EQ(0, rm.loadSound(writeTone(name, 0.5f), name)) << name;
        EXPECT_EQ(0, rm.loadMusic(name, name)) << name;
    }
    auto lines = stop();
    for (const Case &c : cases) {
        std::string line = "Sound::loadSound(): Error! '" + c.file + "': " + c.reason;
        bool found = false;
        // rfind() from position 0 asks whether the message starts with line, so more text may
        // follow the reason.
        for (const std::string &message : lines) found = found || message.rfind(line, 0) == 0;
        EXPECT_TRUE(found) << line;
    }
}

TEST_F(ResourceManagerTest, MusicNeedsALabelAndAReadableFile) {
    EXPECT_EQ(-1, rm.loadMusic("no-such-file.ogg", ""));
    EXPECT_EQ(-1, rm.loadMusic("no-such-file.ogg", "tune"));
    EXPECT_EQ(0, rm.loadMusic(writeTone("tune.wav", 0.5f), "tune"));
    ASSERT_NE(nullptr, rm.getMusic("tune"));
    EXPECT_EQ(-1, rm.unloadMusic("nothing"));
    auto lines = stop();
    EXPECT_TRUE(
        zktest::contains(lines, "ResourceManager::loadMusic(): Error! Must provide label for music."));
    // Log text is compared as it is written, down to the small m in loadmusic(), so a change to
    // the message has to be made here too.
    EXPECT_TRUE(zktest::contains(
        lines, "ResourceManager::loadmusic(): Error! Cannot load music from file 'no-such-file.ogg'."));
    EXPECT_TRUE(zktest::contains(lines, "ResourceManager::loadMusic(): Music 'tune' successfully loaded."));
}

// A plain TEST, so that no fixture starts the engine; it relies on the other tests having stopped
// it. It has its own suite name because GoogleTest does not allow TEST and TEST_F to share one.
// The complaint is looked for on stderr, not in the log file.
TEST(ResourceManager, LoadingNeedsAStartedManager) {
    ResourceManager &rm = ResourceManager::getInstance();
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, rm.loadSprite("whatever.txt", "x"));
    EXPECT_EQ(-1, rm.loadSound("whatever.wav", "x"));
    EXPECT_EQ(-1, rm.loadMusic("whatever.ogg", "x"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("ResourceManager not started!"));
}

TEST_F(ResourceManagerTest, Utf8SpriteCountsCodePoints) {
    // Three-byte and two-byte characters, a transparency beyond ASCII and a CRLF line.
    zktest::writeFile("wall.txt",
                      "<HEADER>\nframes 1\nwidth 3\nheight 2\ntransparency \xC2\xB7\n</HEADER>\n<BODY>\n"
                      "\xE2\x94\x8C\xE2\x94\x80\xC2\xB7\n\xE2\x94\x82\xC3\xA9#\r\nend\n</BODY>\n<FOOTER>\n"
                      "version 1\n</FOOTER>\n");
    ASSERT_EQ(0, rm.loadSprite("wall.txt", "wall"));
    zk::Sprite *p = rm.getSprite("wall");
    ASSERT_NE(nullptr, p);
    // The first row is 8 bytes and the second 6 before its CRLF, yet each is three code points and
    // fits width 3. getCodes() returns the six code points and getString() the original 14 bytes.
    EXPECT_EQ(U'\u00B7', p->getTransparency());
    EXPECT_EQ(U"\u250C\u2500\u00B7\u2502\u00E9#", p->getFrame(0).getCodes());
    EXPECT_EQ("\xE2\x94\x8C\xE2\x94\x80\xC2\xB7\xE2\x94\x82\xC3\xA9#", p->getFrame(0).getString());
}

TEST_F(ResourceManagerTest, InvalidUtf8IsAnErrorNamingTheLine) {
    struct Case {
        const char *name;
        std::string text;
        std::string error;
    };
    const std::string body_head = "<HEADER>\nframes 1\nwidth 2\nheight 2\n</HEADER>\n<BODY>\n";
    // Some literals are split after an escape because a following a or b would be read as another
    // hex digit. The surrogate's bytes would decode to U+D800, which UTF-8 does not allow.
    const Case cases[] = {
        // A lone continuation byte, a cut sequence, an overlong slash and a surrogate.
        {"stray",
         body_head + "ab\n\x80"
                     "b\nend\n</BODY>\n",
         "\tError! Line 8: Not valid UTF-8."},
        {"cut", body_head + "a\xE2\x94\nab\nend\n</BODY>\n", "\tError! Line 7: Not valid UTF-8."},
        {"overlong",
         body_head + "ab\n\xC0\xAF"
                     "b\nend\n</BODY>\n",
         "\tError! Line 8: Not valid UTF-8."},
        {"surrogate",
         body_head + "\xED\xA0\x80"
                     "a\nab\nend\n</BODY>\n",
         "\tError! Line 7: Not valid UTF-8."},
        {"transparency",
         "<HEADER>\nframes 1\nwidth 1\ntransparency \xFF\nheight 1\n</HEADER>\n<BODY>\na\nend\n</BODY>\n",
         "ResourceManager::loadSprite(): Error! Line 4: transparency '\xFF' is not valid UTF-8."},
    };
    for (const Case &c : cases) {
        // The footer completes each file, so bad encoding is the one thing left to refuse.
        zktest::writeFile(std::string(c.name) + ".txt", c.text + "<FOOTER>\nversion 1\n</FOOTER>\n");
        EXPECT_EQ(-1, rm.loadSprite(std::string(c.name) + ".txt", c.name)) << c.name;
        EXPECT_EQ(nullptr, rm.getSprite(c.name)) << c.name;
    }
    std::vector<std::string> log = stop();
    // Two pairs of cases expect the same text, so it is the return code and the lookup above that
    // prove each one was refused.
    for (const Case &c : cases) EXPECT_TRUE(zktest::contains(log, c.error)) << c.name << ": " << c.error;
}
