#include "Match.h"

#include "LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// One priming followed by lookups answered from the same table.
struct MatchCase {
    const char *name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> lookups;  // key, expected value
};

void PrintTo(const MatchCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, AnswersFromTheLastTextParsed) {
    const MatchCase &c = GetParam();
    ASSERT_FALSE(c.lookups.empty());
    EXPECT_EQ(c.lookups[0].second, zk::match(c.text, c.lookups[0].first)) << "key " << c.lookups[0].first;
    for (size_t i = 1; i < c.lookups.size(); i++)
        EXPECT_EQ(c.lookups[i].second, zk::match("", c.lookups[i].first)) << "key " << c.lookups[i].first;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MatchTest,
    ::testing::Values(
        MatchCase{"Spaced", "a:1, b : 2 ,c:", {{"b", "2"}, {"c", ""}, {"a", "1"}, {"d", ""}}},
        // Anything after a second colon is dropped.
        MatchCase{"SecondColon", "a:1:2,", {{"a", "1"}}},
        MatchCase{"OnlyCommas", ",,,,", {{"a", ""}, {"", ""}}},
        MatchCase{"OnlyColons", "::::", {{"a", ""}, {"", ""}}},
        MatchCase{"CommasAndColons", ",:,:,", {{"a", ""}}},
        // A piece of nothing but colons ends the parsing: later pairs are never seen.
        MatchCase{"ColonPieceEndsParsing", "a:1,:::,b:2,", {{"a", "1"}, {"b", ""}}},
        // A piece without a colon is a key with an empty value, and does not disturb the next pair.
        MatchCase{"PieceWithoutColon", "a,b:2", {{"a", ""}, {"b", "2"}}},
        // Empty pieces between commas are skipped.
        MatchCase{"EmptyPieces", ",,a:1,,,b:2,,", {{"b", "2"}, {"a", "1"}}},
        // A key that occurs twice yields the first value.
        MatchCase{"DuplicateKey", "a:1,a:2,", {{"a", "1"}}},
        // Keys are compared exactly, not as prefixes and not ignoring case.
        MatchCase{"ExactKeys", "ab:1,A:2,", {{"a", ""}, {"ab", "1"}, {"A", "2"}}},
        // Every kind of whitespace is removed, also inside keys and values.
        MatchCase{"Whitespace", " \t k e y \n:\v va lue\f,\r", {{"key", "value"}}},
        // Leading and doubled colons are skipped like separators.
        MatchCase{"LeadingAndDoubledColons", ":a:1,b::2,", {{"a", "1"}, {"b", "2"}}}),
    [](const ::testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

TEST(Match, EmptyTextKeepsTheTableOfAnyPreviousCaller) {
    zk::match("x:10,y:20,", "x");
    EXPECT_EQ("20", zk::match("", "y"));
    // A new text replaces the whole table.
    zk::match("z:30,", "z");
    EXPECT_EQ("", zk::match("", "x"));
    EXPECT_EQ("30", zk::match("", "z"));
}

TEST(Match, HandlesLongAndBinaryText) {
    std::string many;
    for (int i = 0; i < 5000; i++) many += "k" + std::to_string(i) + ":" + std::to_string(i * 2) + ",";
    EXPECT_EQ("9998", zk::match(many, "k4999"));
    EXPECT_EQ("0", zk::match("", "k0"));

    std::string junk;
    for (int i = 0; i < 4096; i++) junk += static_cast<char>((i * 131 + 7) % 256);
    zk::match(junk, "a");
    EXPECT_EQ("v", zk::match(junk + ",key:v,", "key"));
}

// Escaped values come back exactly through the matcher, whatever they hold; values that need no escape
// are written as they are.
TEST(Match, EscapedValuesComeBackIdentical) {
    const std::string values[] = {
        "plain",       "Game Over",   "HP:",    "a,b:c", " lead and trail ", "100%",
        "50%25",       "%",           "%2",     "%zz",   "tab\there",        "line\nbreak\r",
        "back\\slash", "caf\xc3\xa9", "::,,  ", "%%41",  "\x01\x7f",
    };
    for (const std::string &value : values) {
        std::string text = "k:" + zk::escapeMatchValue(value) + ",other:x,";
        EXPECT_EQ(value, zk::match(text, "k")) << text;
        EXPECT_EQ("x", zk::match("", "other")) << text;
    }
    EXPECT_EQ("plain", zk::escapeMatchValue("plain"));
    EXPECT_EQ("100%", zk::escapeMatchValue("100%"));
    EXPECT_EQ("Game%20Over", zk::escapeMatchValue("Game Over"));
    EXPECT_EQ("HP%3A", zk::escapeMatchValue("HP:"));
    EXPECT_EQ("a%2Cb", zk::escapeMatchValue("a,b"));
    EXPECT_EQ("50%2525", zk::escapeMatchValue("50%25"));
}

// Text written before values were escaped reads as it did: blanks around and inside values dropped, a
// lone "%" kept.
TEST(Match, OldTextReadsAsBefore) {
    EXPECT_EQ("GameOver", zk::match("view_string: Game Over ,type : Big Saucer,", "view_string"));
    EXPECT_EQ("BigSaucer", zk::match("", "type"));
    EXPECT_EQ("100%", zk::match("v:100%,w:%z1,", "v"));
    EXPECT_EQ("%z1", zk::match("", "w"));
    EXPECT_EQ("3", zk::match(" pos-x : 3 , pos-y:4,", "pos-x"));
}

class MatchLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::useHeadlessConfig();
        zk::LogManager &log = zk::LogManager::getInstance();
        ASSERT_EQ(0, log.startUp());
        log.setLogLevel(28);
    }
    void TearDown() override {
        zk::LogManager &log = zk::LogManager::getInstance();
        log.setLogLevel(0);
        if (log.isStarted()) log.shutDown();
    }
};

TEST_F(MatchLogTest, TracesParsingAndSearchAtLevels25And28) {
    zk::match("a:1, b:2", "b");
    zk::LogManager::getInstance().shutDown();
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    const std::vector<std::string> expected = {
        "match(\"a:1, b:2\", \"b\")",
        "match(): number of elements allocated is 2",
        "\titem number 0",
        "\tp_element is 'a:1' (ADDR)",
        "\ttoken is 'a' (ADDR)",
        "\tkey a",
        "\tval 1",
        "\titem number 1",
        "\tp_element is 'b:2' (ADDR)",
        "\ttoken is 'b' (ADDR)",
        "\tkey b",
        "\tval 2",
        "match(): parsed.",
        "\t0  a : 1",
        "\t1  b : 2",
        "match(): Looking for match 'b' among 2 items.",
        "match(): 0: a == b?",
        "match(): 1: b == b?",
        "LogManager::shutDown(): successfully stopped.",
    };
    // Addresses differ from run to run.
    for (std::string &line : lines)
        line = std::regex_replace(line, std::regex(R"(\(0x[0-9a-f]+\)$)"), "(ADDR)");
    EXPECT_EQ(expected, lines);
}

}  // namespace
