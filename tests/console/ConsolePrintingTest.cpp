// Printing on a background with alignment and colour markup, wrapped heights, the frame styles,
// bars, and blits of a rectangle with alpha.

#include "Console.h"
#include "Markup.h"

#include <gtest/gtest.h>

#include <cmath>  // NAN
#include <string>
#include <vector>

namespace {

const zk::Rgb WHITE = {255, 255, 255};
const zk::Rgb BLACK = {0, 0, 0};
const zk::Rgb RED = {255, 0, 0};
const zk::Rgb GREEN = {0, 255, 0};
const zk::Rgb BLUE = {0, 0, 255};
const zk::Rgb GRAY = {128, 128, 128};

std::vector<std::string> rows(const zk::Console &console) {
    std::vector<std::string> out;
    for (int y = 0; y < console.getHeight(); y++) out.push_back(console.rowText(y));
    return out;
}

}  // namespace

namespace zk {
void PrintTo(const Rgb &rgb, std::ostream *os) {
    *os << "(" << +rgb.r << "," << +rgb.g << "," << +rgb.b << ")";
}
}  // namespace zk

TEST(ConsolePrinting, PrintPlacesEachLineByItsJustificationOnTheBackground) {
    struct Case {
        zk::Justification just;
        int x;
        std::vector<std::string> shown;
        int first;  // the first cell of "abcd"
    };
    const std::vector<Case> cases = {
        {zk::LEFT_JUSTIFIED, 2, {"  abcd    ", "  ef      "}, 2},
        // Centred on x: half the length (rounded down) before it.
        {zk::CENTER_JUSTIFIED, 5, {"   abcd   ", "    ef    "}, 3},
        // x is the right edge: the text ends just before it, as drawString places it.
        {zk::RIGHT_JUSTIFIED, 10, {"      abcd", "        ef"}, 6},
        // An unknown value places as LEFT_JUSTIFIED does.
        {static_cast<zk::Justification>(7), 2, {"  abcd    ", "  ef      "}, 2},
    };
    for (const Case &c : cases) {
        zk::Console console(10, 2);
        EXPECT_EQ(6, console.print(c.x, 0, "abcd\nef", RED, BLUE, c.just)) << c.just;
        EXPECT_EQ(c.shown, rows(console)) << c.just;
        EXPECT_EQ(BLUE, console.at(c.first, 0).bg);
        EXPECT_EQ(RED, console.at(c.first + 3, 0).fg);
        EXPECT_EQ(BLACK, console.at(c.first == 0 ? 9 : c.first - 1, 0).bg) << "only the cells written get bg";
    }
    // Clipped at both edges, counting only the cells written.
    zk::Console console(4, 1);
    EXPECT_EQ(4, console.print(2, 0, "abcdefgh", WHITE, BLUE, zk::CENTER_JUSTIFIED));
    EXPECT_EQ("cdef", console.rowText(0));
}

TEST(ConsolePrinting, MarkupColoursStretchesAndEscapesItsBrace) {
    zk::Console console(12, 1);
    console.print(0, 0, "{red}A{/}B{#00ff00:blue}C{/}{{D}{:#808080}E", WHITE, BLACK);
    EXPECT_EQ("ABC{D}E     ", console.rowText(0));
    std::vector<zk::Cell> cells(console.begin(), console.end());
    EXPECT_EQ(RED, cells[0].fg);
    EXPECT_EQ(WHITE, cells[1].fg);  // back to the colours before the tag
    EXPECT_EQ(GREEN, cells[2].fg);
    EXPECT_EQ(BLUE, cells[2].bg);
    EXPECT_EQ(WHITE, cells[3].fg);
    EXPECT_EQ(BLACK, cells[3].bg);
    EXPECT_EQ(WHITE, cells[6].fg);  // "{:bg}" keeps the foreground
    EXPECT_EQ(GRAY, cells[6].bg);

    // What is not markup is printed as it stands; a close with nothing open is left out.
    struct Case {
        std::string text, shown;
    };
    const std::vector<Case> cases = {
        {"{nonsense}x", "{nonsense}x"},
        {"{red", "{red"},
        {"a{/}b", "ab"},
        {"{}", "{}"},
        {"{#12}", "{#12}"},
        {"{#f00}r", "r"},
        {"}", "}"},
        {"{{red}", "{red}"},
    };
    for (const Case &c : cases) {
        zk::Console line(12, 1);
        line.print(0, 0, c.text, WHITE, BLACK);
        std::string shown = line.rowText(0);
        EXPECT_EQ(c.shown, shown.substr(0, shown.find_last_not_of(' ') + 1)) << c.text;
    }
    zk::Rgb short_form;
    ASSERT_TRUE(zk::parseColorName("#f80", short_form));
    EXPECT_EQ((zk::Rgb{255, 136, 0}), short_form);
    // Escaping makes any text print as it stands, and the old calls never read markup.
    zk::Console escaped(12, 2);
    escaped.print(0, 0, zk::escapeMarkup("{red}x{{"), WHITE, BLACK);
    escaped.print(0, 1, "{red}x", WHITE);
    EXPECT_EQ((std::vector<std::string>{"{red}x{{    ", "{red}x      "}), rows(escaped));
}

TEST(ConsolePrinting, PrintRectAlignsInsideTheRectangleAndHeightMatchesIt) {
    zk::Console console(10, 3);
    EXPECT_EQ(2, console.printRect(1, 0, 8, 3, "ab cd ef ghi", RED, BLUE, zk::CENTER_JUSTIFIED));
    EXPECT_EQ(2, console.printRect(1, 2, 8, 1, "{green}xy{/}", RED, BLUE, zk::RIGHT_JUSTIFIED) + 1);
    EXPECT_EQ((std::vector<std::string>{" ab cd ef ", "   ghi    ", "       xy "}), rows(console));
    EXPECT_EQ(BLUE, console.at(3, 0).bg) << "the space between words is written too";
    EXPECT_EQ(BLACK, console.at(0, 0).bg);
    EXPECT_EQ(BLACK, console.at(2, 1).bg);
    EXPECT_EQ(GREEN, console.at(7, 2).fg);

    // The height printRect prints in, markup taking no room, for every width.
    const std::vector<std::string> texts = {"", "one", "{red}aaaa{/} bbbb", "a verylongword b\n\nc",
                                            "x  y   z"};
    for (const std::string &text : texts) {
        for (int width = 0; width < 8; width++) {
            zk::Console scratch(8, 8);
            int printed = width > 0 ? scratch.printRect(0, 0, width, 8, text, WHITE, BLACK) : 0;
            EXPECT_EQ(printed, scratch.getHeightRect(width, text)) << text << " at " << width;
        }
    }
    EXPECT_EQ(2, zk::Console().getHeightRect(4, "{red}aaaa{/} bbbb"));
}

TEST(ConsolePrinting, FramesInEveryStyleClearTheirInsideAndPlaceTheTitle) {
    struct Case {
        zk::FrameStyle style;
        std::string top_left, horizontal, vertical, bottom_right;
    };
    const std::vector<Case> cases = {
        {zk::FrameStyle::SINGLE, "\u250C", "\u2500", "\u2502", "\u2518"},
        {zk::FrameStyle::DOUBLE, "\u2554", "\u2550", "\u2551", "\u255D"},
        {zk::FrameStyle::HEAVY, "\u250F", "\u2501", "\u2503", "\u251B"},
        {zk::FrameStyle::ROUNDED, "\u256D", "\u2500", "\u2502", "\u256F"},
        {zk::FrameStyle::ASCII, "+", "-", "|", "+"},
    };
    for (const Case &c : cases) {
        zk::Console console(5, 3);
        console.fill(0, 0, 5, 3, U'x', WHITE, BLACK);
        console.drawFrame(0, 0, 5, 3, "", RED, BLUE, c.style);
        const std::string h = c.horizontal;
        EXPECT_EQ(c.top_left + h + h + h, console.rowText(0).substr(0, c.top_left.size() + 3 * h.size()));
        EXPECT_EQ(c.vertical + "   " + c.vertical, console.rowText(1));
        EXPECT_EQ(c.bottom_right,
                  console.rowText(2).substr(console.rowText(2).size() - c.bottom_right.size()));
        EXPECT_EQ(BLUE, console.at(2, 1).bg) << "inside cleared on bg";
        EXPECT_EQ(BLUE, console.at(0, 0).bg);
        EXPECT_EQ(RED, console.at(4, 2).fg);
    }
    // Without clearing, the inside stays.
    zk::Console kept(4, 3);
    kept.fill(0, 0, 4, 3, U'x', WHITE, BLACK);
    kept.drawFrame(0, 0, 4, 3, "", RED, BLUE, zk::FrameStyle::ASCII, false);
    EXPECT_EQ("|xx|", kept.rowText(1));

    struct Title {
        zk::Justification just;
        std::string top;
    };
    const std::vector<Title> titles = {
        {zk::LEFT_JUSTIFIED, "+ Hi -----+"},
        {zk::CENTER_JUSTIFIED, "+-- Hi ---+"},
        {zk::RIGHT_JUSTIFIED, "+----- Hi +"},
    };
    for (const Title &t : titles) {
        zk::Console console(11, 2);
        console.drawFrame(0, 0, 11, 2, "{green}Hi{/}", RED, BLUE, zk::FrameStyle::ASCII, true, t.just);
        EXPECT_EQ(t.top, console.rowText(0)) << t.just;
    }
    // A title cut to the room between the corners.
    zk::Console narrow(6, 2);
    narrow.drawFrame(0, 0, 6, 2, "Inventory", RED, BLUE, zk::FrameStyle::ASCII);
    EXPECT_EQ("+ Inv+", narrow.rowText(0));
}

TEST(ConsolePrinting, BarsFillTheirFractionWithACentredLabel) {
    struct Case {
        float fraction;
        int filled;
    };
    const std::vector<Case> cases = {{0.5f, 5},  {0.0f, 0},  {1.0f, 10}, {0.04f, 0},
                                     {0.06f, 1}, {2.0f, 10}, {-1.0f, 0}, {NAN, 0}};
    for (const Case &c : cases) {
        zk::Console console(12, 1);
        console.drawBar(1, 0, 10, c.fraction, RED, GRAY, "HP 5/10", WHITE);
        EXPECT_EQ("  HP 5/10   ", console.rowText(0)) << c.fraction;
        for (int x = 1; x <= 10; x++)
            EXPECT_EQ(x <= c.filled ? RED : GRAY, console.at(x, 0).bg) << c.fraction;
        EXPECT_EQ(BLACK, console.at(0, 0).bg);
        EXPECT_EQ(BLACK, console.at(11, 0).bg);
    }
    // A label longer than the bar stays inside it.
    zk::Console console(8, 1);
    console.drawBar(1, 0, 4, 1.0f, RED, GRAY, "Loading", WHITE);
    EXPECT_EQ(" Load   ", console.rowText(0));
}

TEST(ConsolePrinting, BlitCopiesARectangleAndBlendsByAlpha) {
    zk::Console source(4, 2);
    source.fill(0, 0, 4, 2, U' ', WHITE, BLUE);
    source.print(0, 0, "abcd\nefgh", RED);

    // A source rectangle, clipped to the source, copied as it is.
    zk::Console dest(5, 3);
    dest.blit(source, 1, 0, 9, 9, 2, 1);
    EXPECT_EQ((std::vector<std::string>{"     ", "  bcd", "  fgh"}), rows(dest));
    EXPECT_EQ(BLUE, dest.at(2, 1).bg);
    dest.blit(source, 0, 1, 2, 1, 0, 0);
    EXPECT_EQ("ef   ", dest.rowText(0));
    dest.blit(source, 0, 0, 0, 2, 0, 0);  // an empty rectangle copies nothing
    EXPECT_EQ("ef   ", dest.rowText(0));

    // Half-transparent: backgrounds and foregrounds mixed; a blank source cell keeps the character
    // under it, shaded towards the source's background.
    zk::Console panel(2, 1);
    panel.fill(0, 0, 2, 1, U' ', WHITE, BLUE);
    panel.put(0, 0, U'P', WHITE, BLUE);
    zk::Console under(2, 1);
    under.fill(0, 0, 2, 1, U'u', RED, BLACK);
    under.blit(panel, 0, 0, 2, 1, 0, 0, 0.5f, 0.5f);
    EXPECT_EQ("Pu", under.rowText(0));
    EXPECT_EQ((zk::Rgb{0, 0, 128}), under.at(0, 0).bg);
    EXPECT_EQ((zk::Rgb{128, 128, 192}), under.at(0, 0).fg);  // white half over the new background
    EXPECT_EQ((zk::Rgb{128, 0, 128}), under.at(1, 0).fg);    // red shaded half-way to blue
    EXPECT_EQ((zk::Rgb{0, 0, 128}), under.at(1, 0).bg);

    // Alpha 0 leaves everything; the key colour still counts; alphas that are no number copy nothing.
    zk::Console same(2, 1);
    same.fill(0, 0, 2, 1, U'u', RED, BLACK);
    zk::Console before = same;
    same.blit(panel, 0, 0, 2, 1, 0, 0, 0.0f, 0.0f);
    EXPECT_EQ(before.rowText(0), "uu");
    EXPECT_EQ(RED, same.at(1, 0).fg);
    EXPECT_EQ(BLACK, same.at(1, 0).bg);
    same.blit(panel, 0, 0, 2, 1, 0, 0, NAN, 1.0f);
    EXPECT_TRUE(same == before);
    panel.setKeyColor(BLUE);
    same.blit(panel, 0, 0, 2, 1, 0, 0);
    EXPECT_TRUE(same == before);
}

TEST(ConsolePrinting, AtOutsideIsABlankThatGoesNowhereAndCellsIterate) {
    zk::Console console(3, 2);
    console.at(-1, 0) = zk::Cell{U'x', RED, BLUE};
    console.at(3, 1).ch = U'y';
    EXPECT_EQ(U' ', console.at(5, 5).ch);
    EXPECT_EQ(U' ', static_cast<const zk::Console &>(console).at(0, 9).ch);
    EXPECT_EQ((std::vector<std::string>{"   ", "   "}), rows(console));
    int count = 0;
    for (zk::Cell &cell : console) cell.ch = static_cast<char32_t>(U'a' + count++);
    EXPECT_EQ(6, count);
    EXPECT_EQ((std::vector<std::string>{"abc", "def"}), rows(console));
    EXPECT_EQ(U'e', console.at(1, 1).ch);
}
