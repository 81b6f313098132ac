// The recording's text form: what the writer writes reads back the same, and every way a text can
// be cut short or garbled is refused with the line that shows it.

#include "RecordingReader.h"
#include "RecordingWriter.h"

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>  // access

#include <string>

namespace {

// Leaves the mouse, text and resize fields at their defaults; with none of those flags set, the
// input counts as a key.
zk::Recording::Input key(int k, int action) {
    zk::Recording::Input input;
    input.key = k;
    input.keyboard_action = action;
    return input;
}

// Sets is_mouse, which tells the writer to use the mouse fields and not the key ones. Modifiers
// and wheel movement stay at their defaults, so a test that wants them sets them afterwards.
zk::Recording::Input mouse(int action, int button, float x, float y) {
    zk::Recording::Input input;
    input.is_mouse = true;
    input.mouse_action = action;
    input.mouse_button = button;
    input.x = x;
    input.y = y;
    return input;
}

// Builds the recording that SAMPLE_TEXT spells out; the two must be changed together. Its steps
// are 3, 9 and 12, in rising order with gaps, and the end at 20 lies past the last of them, as the
// reader demands.
zk::Recording sample() {
    zk::Recording r;
    r.setSeed(1734302837);
    zk::Recording::Step press;
    press.step = 3;
    press.inputs = {key(zk::Keyboard::P, zk::KEY_PRESSED), key(zk::Keyboard::P, zk::KEY_DOWN)};
    zk::Recording::Step odd;
    odd.step = 9;
    // A key without a name (Hyphen: 56 + 97), a negative one, a pointer a third of a cell in and one
    // off the window's left edge, and a value no enumerator names.
    odd.inputs = {key(153, zk::KEY_RELEASED), key(-1, zk::KEY_DOWN),
                  mouse(zk::MOVED, zk::Mouse::UNDEFINED_MOUSE_BUTTON, 100.0f / 3, 0.1f),
                  mouse(zk::CLICKED, zk::Mouse::LEFT, -2.5f, 23), mouse(7, 9, 0, 0)};
    // Path work is kept apart from the inputs, and the text puts it last on the step's line. Step
    // 12 below has path work and no inputs, which is still enough for a line of its own.
    odd.path_work = 17;
    zk::Recording::Step path_only;
    path_only.step = 12;
    path_only.path_work = 2;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a recording.
    EXPECT_EQ(0, r.addStep(press));
    EXPECT_EQ(0, r.addStep(odd));
    EXPECT_EQ(0, r.addStep(path_only));
    r.setEnd(20);
    return r;
}

// The exact text of sample(). Names stand where the writer has them and plain numbers elsewhere,
// as in key 153 or mouse 7 9. Positions carry enough digits to give the same float again: 100.0f /
// 3 is written as 33.333332, while 0.1f needs only 0.1.
const std::string SAMPLE_TEXT =
    "zelkor-recording 1\n"
    "seed 1734302837\n"
    "3 key P pressed; key P down\n"
    "9 key 153 released; key -1 down; mouse moved none 33.333332 0.1; mouse clicked left -2.5 23; "
    "mouse 7 9 0 0; path 17\n"
    "12 path 2\n"
    "end 20\n";

// Goes both ways against the fixed text and not just from writer to reader, so a mistake that both
// sides share still fails.
TEST(Recording, WritesOneReadableLinePerStepAndReadsItBack) {
    zk::Recording r = sample();
    EXPECT_EQ(SAMPLE_TEXT, zk::RecordingWriter::textOf(r));

    zk::Recording back;
    std::string error;
    ASSERT_EQ(0, zk::RecordingReader::read(SAMPLE_TEXT, back, error)) << error;
    EXPECT_EQ(r.getSeed(), back.getSeed());
    EXPECT_EQ(r.getEnd(), back.getEnd());
    EXPECT_EQ(r.getSteps(), back.getSteps());
    // ASSERT, since the next line dereferences the result. Step 4, asked for last, lies between
    // the recorded steps 3 and 9 and gives null, not a neighbour.
    ASSERT_NE(nullptr, back.findStep(9));
    EXPECT_EQ(100.0f / 3, back.findStep(9)->inputs[2].x) << "positions come back exactly";
    EXPECT_EQ(nullptr, back.findStep(4));
}

// Repeats, modifiers, text, the wheel, releases and resizes are written as words after the ones older
// recordings have, so that those still read the same; keys once written as numbers read as their names.
TEST(Recording, NewInputKindsReadBackAndOldNumbersStillRead) {
    zk::Recording r;
    r.setSeed(5);
    zk::Recording::Step step;
    step.step = 1;
    zk::Recording::Input repeat = key(zk::Keyboard::HOME, zk::KEY_PRESSED);
    repeat.repeat = true;
    repeat.modifiers = zk::SHIFT_MODIFIER | zk::ALT_MODIFIER;
    zk::Recording::Input text;
    text.is_text = true;
    // Written in decimal: 0xe9 is 14 * 16 + 9 = 233.
    text.code = U'\u00e9';
    zk::Recording::Input wheel = mouse(zk::WHEEL, zk::Mouse::UNDEFINED_MOUSE_BUTTON, 4, 2);
    // The sign becomes a word: -1 is written as down, after the position and the ctrl modifier.
    wheel.wheel = -1;
    wheel.modifiers = zk::CTRL_MODIFIER;
    zk::Recording::Input resize;
    resize.is_resize = true;
    resize.width = 2048;
    resize.height = 1000;
    resize.columns = 160;
    resize.rows = 31;
    step.inputs = {repeat, text, wheel, mouse(zk::RELEASED, zk::Mouse::RIGHT, 1, 1), resize};
    ASSERT_EQ(0, r.addStep(step));
    r.setEnd(2);
    // Pins the order of the words: a key's action, then repeat, then its modifiers. Changing that
    // order or a spelling here would change the format that saved recordings use.
    const std::string text_form =
        "zelkor-recording 1\nseed 5\n"
        "1 key HOME pressed repeat shift alt; text 233; mouse wheel none 4 2 ctrl down; "
        "mouse released right 1 1; resize 2048 1000 160 31\nend 2\n";
    EXPECT_EQ(text_form, zk::RecordingWriter::textOf(r));
    zk::Recording back;
    std::string error;
    ASSERT_EQ(0, zk::RecordingReader::read(text_form, back, error)) << error;
    EXPECT_EQ(r.getSteps(), back.getSteps());

    // A key given by number must still load: 161 comes back as HOME, the same key that the text
    // above gives by name.
    ASSERT_EQ(
        0, zk::RecordingReader::read("zelkor-recording 1\nseed 5\n1 key 161 pressed\nend 2\n", back, error))
        << error;
    EXPECT_EQ(zk::Keyboard::HOME, back.findStep(1)->inputs[0].key);
}

// A hand-edited file is accepted with comments and blank lines even ahead of the format line,
// carriage returns at line ends, extra spaces between words and none after a semicolon. Step 0 is
// the only step that an end of 1 allows.
TEST(Recording, ReadsCommentsBlankLinesAndWindowsLineEnds) {
    zk::Recording r;
    std::string error;
    ASSERT_EQ(0, zk::RecordingReader::read(
                     "# made by hand\r\nzelkor-recording 1\r\n\r\nseed -3\r\n"
                     "0   key   SPACE   down ;mouse pressed right 1 2\r\n# done\r\nend 1\r\n\n",
                     r, error))
        << error;
    EXPECT_EQ(-3, r.getSeed());
    // ASSERT, because the next line indexes the first step.
    ASSERT_EQ(1u, r.getSteps().size());
    EXPECT_EQ(2u, r.getSteps()[0].inputs.size());
}

// A text and the whole message it must give. The message holds no file name, since read() is
// handed only the text.
struct Refused {
    const char *text;
    const char *error;
};

class RecordingRefused : public ::testing::TestWithParam<Refused> {};

// The message is compared in full, so rewording an error in the reader means changing its case
// here. The recording must also come back without steps, even when good lines came before the bad
// one, as in the cases where a valid step 3 precedes the error.
TEST_P(RecordingRefused, NamesTheLine) {
    zk::Recording r;
    std::string error;
    EXPECT_EQ(-1, zk::RecordingReader::read(GetParam().text, r, error));
    EXPECT_EQ(GetParam().error, error);
    EXPECT_TRUE(r.getSteps().empty()) << "nothing half-read is kept";
}

const std::string HEAD = "zelkor-recording 1\nseed 5\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, RecordingRefused,
    ::testing::Values(
        Refused{"", "line 1: the recording stops here without the format line (cut short?)"},
        Refused{"zelkor-recording 2\nseed 5\nend 1\n",
                "line 1: version '2' cannot be read (this engine reads version 1)"},
        Refused{"a saved game\n", "line 1: expected 'zelkor-recording 1', not 'a saved game'"},
        Refused{"zelkor-recording 1\n",
                "line 1: the recording stops here without the seed line (cut short?)"},
        Refused{"zelkor-recording 1\n3 key P down\n", "line 2: expected 'seed N', not '3 key P down'"},
        // Cut short: at a line end, and in the middle of an item.
        Refused{"zelkor-recording 1\nseed 5\n3 key P down\n",
                "line 3: the recording stops here without the end line (cut short?)"},
        Refused{"zelkor-recording 1\nseed 5\n3 key P pre", "line 3: unknown key action 'pre'"},
        Refused{"zelkor-recording 1\nseed 5\n3 mouse clicked left 4",
                "line 3: 'mouse' takes an action, a button "
                "and a position, not 'mouse clicked left 4'"},
        Refused{"zelkor-recording 1\nseed 5\n3 key P down\nen",
                "line 4: expected a step number, 'end N' or a "
                "comment, not 'en'"},
        // Out of order, beyond the end, after the end.
        Refused{"zelkor-recording 1\nseed 5\n3 key P down\n3 key P down\nend 9\n",
                "line 4: step 3 comes after step 3"},
        Refused{"zelkor-recording 1\nseed 5\n9 key P down\nend 9\n",
                "line 4: the run ends at step 9 but step 9 was recorded"},
        Refused{"zelkor-recording 1\nseed 5\nend 9\n1 key P down\n", "line 4: text after the end line"},
        // Garbled items.
        Refused{"zelkor-recording 1\nseed 5\n1 key SHIFT down\nend 9\n", "line 3: unknown key 'SHIFT'"},
        Refused{"zelkor-recording 1\nseed 5\n1 key P down;\nend 9\n", "line 3: empty item"},
        Refused{"zelkor-recording 1\nseed 5\n1 jump\nend 9\n", "line 3: unknown item 'jump'"},
        Refused{"zelkor-recording 1\nseed 5\n1 mouse moved none nan 2\nend 9\n",
                "line 3: bad mouse position 'nan 2'"},
        Refused{"zelkor-recording 1\nseed 5\n1 mouse moved none 1e99 2\nend 9\n",
                "line 3: bad mouse position '1e99 2'"},
        Refused{"zelkor-recording 1\nseed 5\n1 mouse moved thumb 1 2\nend 9\n",
                "line 3: unknown mouse button 'thumb'"},
        Refused{"zelkor-recording 1\nseed 5\n1 path 3; path 4\nend 9\n", "line 3: step 1 has two path items"},
        Refused{"zelkor-recording 1\nseed 5\n1 path -3\nend 9\n",
                "line 3: 'path' takes a count of search turns, not 'path -3'"},
        Refused{"zelkor-recording 1\nseed 5\n99999999999 key P down\nend 9\n",
                "line 3: expected a step number, 'end N' or a comment, not '99999999999 key P down'"},
        Refused{"zelkor-recording 1\nseed 5\n1\nend 9\n", "line 3: step 1 has nothing in it"},
        Refused{"zelkor-recording 1\nseed 5\nend -1\n",
                "line 3: expected 'end N' with the number of steps, not 'end -1'"},
        Refused{"zelkor-recording 1\nseed 5\n1 key P pressed up\nend 9\n",
                "line 3: unknown word 'up' after key"},
        Refused{"zelkor-recording 1\nseed 5\n1 mouse wheel none 1 2 repeat\nend 9\n",
                "line 3: unknown word 'repeat' after mouse"},
        Refused{"zelkor-recording 1\nseed 5\n1 text 55296\nend 9\n",
                "line 3: 'text' takes a code point, not 'text 55296'"},
        Refused{"zelkor-recording 1\nseed 5\n1 resize 10 20 30\nend 9\n",
                "line 3: 'resize' takes a width, a height, columns and rows, not 'resize 10 20 30'"}));

// The writer flushes every line: a run that dies mid-way leaves a file that reads as cut short at
// its last step, and the finished file reads back whole.
// Lines reach a new file beside the old one as they are written (a run that dies keeps them there);
// the end line puts it in the old one's place.
TEST(RecordingWriter, EachLineReachesTheFileAsItIsWritten) {
    zk::Recording r = sample();
    zk::RecordingWriter writer;
    zktest::writeFile("run.zkrec", "the recording before");
    ASSERT_EQ(0, writer.open("run.zkrec"));
    ASSERT_EQ(0, writer.writeStart(r.getSeed()));
    // A step with no inputs and no path work succeeds but writes no line. The checks below depend
    // on that: the partial file has five lines (format, seed, steps 3, 9 and 12), and the finished
    // one equals SAMPLE_TEXT, which has no step 1.
    zk::Recording::Step empty;
    empty.step = 1;
    ASSERT_EQ(0, writer.writeStep(empty));
    for (const zk::Recording::Step &step : r.getSteps()) ASSERT_EQ(0, writer.writeStep(step));

    zk::Recording back;
    std::string error;
    // Taken while the recording is still being written, for use again after writeEnd, when the
    // file of that name should be gone.
    std::string partial = writer.getTemporaryName();
    // Read before the end line is written, so it shows what a run that died here would leave:
    // readable lines, refused only for the missing end. The old recording is still untouched under
    // its own name.
    EXPECT_EQ(-1, zk::RecordingReader::read(zktest::readFile(partial), back, error));
    EXPECT_EQ("line 5: the recording stops here without the end line (cut short?)", error);
    EXPECT_EQ("the recording before", zktest::readFile("run.zkrec"));

    // Writing the end both closes the writer and moves the new file over the old, so the full text
    // appears under run.zkrec and the temporary name no longer exists.
    ASSERT_EQ(0, writer.writeEnd(r.getEnd()));
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(SAMPLE_TEXT, zktest::readFile("run.zkrec"));
    EXPECT_NE(0, access(partial.c_str(), F_OK));
    EXPECT_EQ(-1, writer.writeStep(r.getSteps()[0])) << "nothing is written after the end";
}

// The folder does not exist, so open fails. The later calls must then fail too, so a caller that
// misses the first error still gets -1 from each of them.
TEST(RecordingWriter, UnwritableFileFailsWithALogLine) {
    zk::RecordingWriter writer;
    EXPECT_EQ(-1, writer.open("no-such-folder/run.zkrec"));
    EXPECT_EQ(-1, writer.writeStart(1));
    EXPECT_EQ(-1, writer.writeEnd(0));
}

}  // namespace
