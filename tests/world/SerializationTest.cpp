/*
 * Checks that an object's state can be written to text by serialize() and read back by
 * deserialize(). The text is a run of key:value items, each ended by a comma; "ALL" asks for
 * everything, an empty selector for what has changed, and a list of names for chosen attributes.
 * Writing lowers the flags of what was written, so earlier calls decide what a later serialize("")
 * returns. Values that cannot be used are skipped or brought into range and reported in the log,
 * which the tests search. Random round trips of Object and ViewObject then cover combinations that
 * the fixed cases do not.
 */
#include "GameManager.h"
#include "LogManager.h"
#include "Match.h"
#include "Object.h"
#include "TestSupport.h"
#include "ToString.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <climits>  // INT_MAX
#include <cmath>    // std::isfinite
#include <cstdlib>  // std::rand, std::srand
#include <string>
#include <vector>

namespace {

// A started headless game (an 80 x 24 view), with every log line written at the level a test asks.
class SerializationTest : public ::testing::Test {
  protected:
    // The headless settings have to be chosen before startUp(), and flushing is switched on so
    // that messages are in the log file when a test reads it while the game is still running.
    void SetUp() override {
        zktest::useHeadlessConfig();
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
        zk::LogManager::getInstance().setFlush(true);
    }
    void TearDown() override {
        // Some tests raise the level, and the log manager is shared, so it is lowered again before
        // the next test.
        zk::LogManager::getInstance().setLogLevel(0);
        zk::GameManager::getInstance().shutDown();
    }
    static std::vector<std::string> logged() { return zktest::logMessages("zelkor.log"); }
    static bool wasLogged(const std::string &text) { return zktest::contains(logged(), text); }
    static int timesLogged(const std::string &text) {
        int n = 0;
        for (const std::string &line : logged()) n += line == text;
        return n;
    }
    // Uses the side effect of a full write, which lowers all flags including those of the
    // animation, and drops the text. A flag seen afterwards must come from the call under test.
    static void clearFlags(zk::Object *p_o) { p_o->serialize("ALL"); }
};

// Builds the text expected from an untouched object, in the fixed order in which serialize()
// writes. The id and the shape size are taken from the object, the rest are the literal defaults.
// Without with_animation the three sprite keys are left out, as they are after a first full write.
std::string freshAllText(const zk::Object *p_o, bool with_animation) {
    std::string size = zk::toString(p_o->getShape().getSize());
    return "id:" + zk::toString(p_o->getId()) +
           ",is_active:true,is_visible:true,event_count:0,box-corner-x:-0.5,box-corner-y:-0.5,"
           "box-horizontal:0.99,box-vertical:0.99,pos-x:1,pos-y:1,type:(Undefined)," +
           std::string(with_animation ? "sprite_name:,sprite_index:0,sprite_slowdown_count:0," : "") +
           "altitude:2,solidness:0,no_soft:false,x_direction:0,y_direction:0,speed:0,"
           "x_acceleration:0,y_acceleration:0,shape:-1,size:" +
           size + ",color:7,opacity:255,follow_path:false,path:,path_index:0,avoid_collisions:false,";
}

}  // namespace

TEST_F(SerializationTest, AllThenAllAgainThenModifiedOnly) {
    zk::Object *p_o = new zk::Object;
    EXPECT_EQ(freshAllText(p_o, true), p_o->serialize("ALL"));
    EXPECT_FALSE(p_o->isModified());
    // The animation writes itself only after a change.
    EXPECT_EQ(freshAllText(p_o, false), p_o->serialize("ALL"));

    zk::Object *p_other = new zk::Object;
    p_other->serialize("ALL");
    // Nothing has changed since the full write, so there is nothing to report.
    EXPECT_EQ("", p_other->serialize(""));
    p_other->setSpeed(2.5f);
    p_other->setPosition(zk::Vector(3, 4));
    EXPECT_TRUE(p_other->isModified());
    // The speed was set first but comes last, because items follow the fixed order and not the
    // order of the calls. A position is written with both of its coordinates.
    EXPECT_EQ("pos-x:3,pos-y:4,speed:2.5,", p_other->serialize(""));
    EXPECT_EQ("", p_other->serialize(""));
}

TEST_F(SerializationTest, SelectorsChooseByNameWithItsComma) {
    struct Case {
        const char *selector;
        std::string text;
        // Tells whether the missing comma must be reported for this selector.
        bool warned;
    };
    zk::Object *p_o = new zk::Object;
    const std::string id = zk::toString(p_o->getId());
    // A name without its comma selects nothing and is reported, while an unknown name with a comma
    // selects nothing and stays silent.
    const Case cases[] = {
        {"ID,POSITION,", "id:" + id + ",pos-x:1,pos-y:1,", false},
        {"POSITION,ID,", "id:" + id + ",pos-x:1,pos-y:1,", false},  // written in the fixed order
        {"FOLLOW_PATH,", "follow_path:false,path:,path_index:0,", false},
        {"DIRECTION,", "x_direction:0,y_direction:0,", false},
        {"SPEED", "", true},
        {"BOGUS,", "", false},
    };
    for (const Case &c : cases) {
        zk::Object *p_fresh = new zk::Object;
        // Every fresh object takes the same id, so the expected texts above fit all of them.
        p_fresh->setId(p_o->getId());
        EXPECT_EQ(c.text, p_fresh->serialize(c.selector)) << c.selector;
        std::string warning =
            std::string("Object::serialize(): Warning! Attribute '") + c.selector + "' missing trailing ','";
        // The warning quotes the selector, so each case looks for its own line even though the log
        // keeps those of earlier cases.
        EXPECT_EQ(c.warned, wasLogged(warning)) << c.selector;
    }
    // Only what was written is cleared.
    p_o->serialize("ID,POSITION,");
    EXPECT_FALSE(p_o->isModified(zk::ID));
    EXPECT_FALSE(p_o->isModified(zk::POSITION));
    EXPECT_TRUE(p_o->isModified(zk::TYPE));
    EXPECT_TRUE(p_o->getAnimation().isModified());
}

TEST_F(SerializationTest, PositionNeedsBothCoordinates) {
    zk::Object *p_o = new zk::Object;
    clearFlags(p_o);
    // Half a position is not an error for the caller, who still gets 0. It is logged, and neither
    // the position nor its flag changes.
    EXPECT_EQ(0, p_o->deserialize("pos-x:3,"));
    EXPECT_TRUE(wasLogged("Object::deserialize(): position not complete, so ignoring."));
    EXPECT_EQ(zk::Vector(1, 1), p_o->getPosition());
    EXPECT_FALSE(p_o->isModified(zk::POSITION));

    EXPECT_EQ(0, p_o->deserialize("pos-x:3,pos-y:4,"));
    EXPECT_EQ(zk::Vector(3, 4), p_o->getPosition());
    EXPECT_TRUE(p_o->isModified(zk::POSITION));
    // The world finds it where it now is.
    zk::ObjectList here = zk::WorldManager::getInstance().objectsAtPosition(zk::Vector(3, 4));
    // The test built just this one object, so a count of 1 means that the world found it at its
    // new place.
    EXPECT_EQ(1, here.getCount());
}

TEST_F(SerializationTest, BoxIsReadAsFloatsAndOnlyWhenComplete) {
    zk::Object *p_o = new zk::Object;
    clearFlags(p_o);
    // The four box keys belong together. The corner of -0.5 would lose its fraction if it were
    // read as a whole number.
    p_o->deserialize("box-corner-x:-0.5,box-corner-y:-0.5,box-horizontal:1,box-vertical:1,");
    EXPECT_EQ(zk::Box(zk::Vector(-0.5f, -0.5f), 1, 1), p_o->getBox());
    EXPECT_TRUE(p_o->isModified(zk::BOX));

    p_o->deserialize("box-corner-x:-1.5,box-corner-y:-0.5,box-horizontal:3,box-vertical:0.99,");
    EXPECT_EQ(zk::Box(zk::Vector(-1.5f, -0.5f), 3, 0.99f), p_o->getBox());

    // The height is missing here, so none of the three given values may be applied and the box
    // from the step before stays.
    p_o->deserialize("box-corner-x:-4,box-corner-y:-4,box-horizontal:8,");
    EXPECT_TRUE(wasLogged("Object::deserialize(): box not complete, so ignoring."));
    EXPECT_EQ(zk::Box(zk::Vector(-1.5f, -0.5f), 3, 0.99f), p_o->getBox());

    // The scene graph follows the new box: a wide box is found two cells away.
    p_o->deserialize("box-corner-x:-3,box-corner-y:-0.5,box-horizontal:6,box-vertical:1,");
    zk::ObjectList near = zk::WorldManager::getInstance().objectsAtPosition(zk::Vector(3, 1));
    EXPECT_EQ(1, near.getCount());
}

TEST_F(SerializationTest, DirectionComponentsAloneKeepSpeedAndFlags) {
    zk::Object *p_o = new zk::Object;
    p_o->setVelocity(zk::Vector(1.2f, 1.6f));  // direction (0.6, 0.8), speed 2
    clearFlags(p_o);
    // Only y is given, so x keeps its 0.6. The result is neither scaled to length one nor allowed
    // to alter the speed, and like setDirection() it raises no flag.
    p_o->deserialize("y_direction:1,");
    EXPECT_EQ(zk::Vector(0.6f, 1), p_o->getDirection());
    EXPECT_FLOAT_EQ(2, p_o->getSpeed());
    EXPECT_FALSE(p_o->isModified());
}

TEST_F(SerializationTest, EventCountReplacesEveryRegistration) {
    zk::Object *p_o = new zk::Object;
    ASSERT_EQ(0, p_o->registerInterest("custom-a"));
    ASSERT_EQ(0, p_o->registerInterest(zk::VIEW_EVENT));
    // The new list replaces the old one instead of adding to it, so both earlier names are gone.
    // The type comes before the events here, the reverse of the written order, and the events are
    // still read.
    p_o->deserialize("type:Hero,event_count:1,event_name[0]:zk-step,");
    EXPECT_EQ("event_count:1,event_name[0]:zk-step,", p_o->serialize("EVENTS,"));
}

TEST_F(SerializationTest, PathWrittenAsNodesComesBackAsTheSameNodes) {
    zk::Object *p_o = new zk::Object;
    zk::Path path;
    // The nodes cover whole, fractional and negative numbers as well as one that is written with
    // an exponent, 1e+06. Each of them must read back as the very same float.
    path.setNodes({zk::Vector(3, 4), zk::Vector(5.5f, -6), zk::Vector(1e6f, 0.25f)});
    p_o->setPath(path);
    std::string text = p_o->serialize("PATH,");
    // A blank separates x from y and a bar ends each node, the last one included.
    EXPECT_EQ("path:3 4|5.5 -6|1e+06 0.25|,path_index:0,", text);

    zk::Object *p_copy = new zk::Object;
    EXPECT_EQ(0, p_copy->deserialize(text));
    EXPECT_EQ(path.getNodes(), p_copy->getPath().getNodes());
    EXPECT_EQ(0, p_copy->getPath().getIndex());

    // A node without its blank ends the reading; the nodes before it are kept.
    p_copy->deserialize("path:7 8|9|10 11|,");
    EXPECT_TRUE(wasLogged("Object::deserialize(): malformed node 9|10 11|."));
    EXPECT_TRUE(wasLogged("\tNot added."));
    ASSERT_EQ(1u, p_copy->getPath().getNodes().size());
    EXPECT_EQ(zk::Vector(7, 8), p_copy->getPath().getNodes()[0]);
}

TEST_F(SerializationTest, CopyGoesOnFromWhereThePathWas) {
    zk::Path path;
    path.setNodes({zk::Vector(1, 1), zk::Vector(2, 2), zk::Vector(3, 3)});
    struct Case {
        // The number of advance() calls made before the path is written.
        int advanced;
        int index_read;
    };
    // Part-way, and finished (the cursor past the last node).
    for (Case c : {Case{2, 2}, Case{3, 3}}) {
        zk::Object *p_o = new zk::Object;
        // Works on a copy, so each case starts again at the first node.
        zk::Path walked = path;
        // With three nodes, two steps leave the index at 2, on the last node. A third step takes
        // it to 3, which is where the path counts as done.
        for (int i = 0; i < c.advanced; i++) walked.advance();
        p_o->setPath(walked);
        zk::Object *p_copy = new zk::Object;
        p_copy->deserialize(p_o->serialize("PATH,"));
        EXPECT_EQ(c.index_read, p_copy->getPath().getIndex());
        EXPECT_EQ(walked.isDone(), p_copy->getPath().isDone());
    }
    zk::Object *p_o = new zk::Object;
    // An index may be anything from 0 to the number of nodes, the upper end meaning done. With two
    // nodes 9 is too large, so the nodes are read and the index stays at 0.
    p_o->deserialize("path:1 1|2 2|,path_index:9,");
    EXPECT_EQ(0, p_o->getPath().getIndex());
    EXPECT_TRUE(wasLogged("Object::deserialize(): Warning! path_index 9 not in [0,2]; ignored."));
}

TEST_F(SerializationTest, LongPathIsWrittenReadAndWalkedWhole) {
    // Each step along the path and the text itself cost time linear in the path (the bench program
    // times them); here the result must be whole.
    std::vector<zk::Vector> nodes;
    // Node i lies at (i,1), so neighbours are exactly one apart, less than the speed of 2 set
    // below.
    for (int i = 0; i < 16384; i++) nodes.push_back(zk::Vector(static_cast<float>(i), 1));
    zk::Path path;
    path.setNodes(nodes);
    zk::Object *p_o = new zk::Object;
    p_o->setPath(path);
    std::string text = p_o->serialize("PATH,");
    zk::Object *p_copy = new zk::Object;
    p_copy->setSpeed(2);  // every next node within snapping distance: the whole path in one step
    // The written text ends in a comma, so a further item can be added directly behind it.
    p_copy->deserialize(text + "follow_path:true,");
    EXPECT_EQ(nodes, p_copy->getPath().getNodes());
    // Compared before the walk, because following the path moves its index.
    EXPECT_EQ(text, p_copy->serialize("PATH,"));
    // A single call has to pass all the nodes, stop the following and leave the object exactly on
    // the last one.
    p_copy->followPath();
    EXPECT_FALSE(p_copy->getFollowPath());
    EXPECT_EQ(nodes.back(), p_copy->getPosition());
}

TEST_F(SerializationTest, HugeSpeedNeverMakesAPositionNonFinite) {
    struct Case {
        zk::Vector direction;
        float speed;
    };
    // The largest float is about 3.4e38. In the first and last case direction times speed already
    // exceeds it, for example 1e30 x 1e30 = 1e60. In the middle case the velocity still fits, but
    // adding 3.4e38 to the position 3e38 does not.
    const Case cases[] = {
        {zk::Vector(3e38f, 0), 3e38f}, {zk::Vector(1, -1), 3.4e38f}, {zk::Vector(1e30f, 1e30f), 1e30f}};
    for (const Case &c : cases) {
        zk::Object *p_o = new zk::Object;
        // Objects of earlier cases stay in the world. A spectral object is not solid, so a
        // collision with one of them does not decide the outcome here.
        p_o->setSolidness(zk::SPECTRAL);
        p_o->setPosition(zk::Vector(3e38f, -3e38f));
        p_o->setDirection(c.direction);
        p_o->setSpeed(c.speed);
        // The second update starts from whatever position the first one left, so a bad value could
        // not hide in between.
        for (int step = 0; step < 2; step++) zk::WorldManager::getInstance().update();
        EXPECT_TRUE(std::isfinite(p_o->getPosition().getX()) && std::isfinite(p_o->getPosition().getY()))
            << p_o->getPosition().toString();
        // Even a position close to the float limit has to come back from the text as the same
        // value.
        zk::Object *p_copy = new zk::Object;
        p_copy->deserialize(p_o->serialize("POSITION,"));
        EXPECT_EQ(p_o->getPosition(), p_copy->getPosition());
    }
    // Acceleration may not carry the speed off the float range either.
    zk::Object *p_fast = new zk::Object;
    p_fast->setVelocity(zk::Vector(3e38f, 0));
    p_fast->setAcceleration(zk::Vector(3e38f, 0));
    // The sum would be 6e38, beyond the float range, so the speed must still read 3e38 afterwards.
    p_fast->applyAcceleration();
    EXPECT_FLOAT_EQ(3e38f, p_fast->getSpeed());
    // A position that is not a number is refused outright, and the search below looks for the
    // message by its ending.
    EXPECT_EQ(-1, (new zk::Object)->setPosition(zk::Vector(NAN, 0)));
    bool refused = false;
    for (const std::string &line : logged())
        refused = refused || line.find("is not finite; not moved.") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST_F(SerializationTest, RejectedValuesAreReportedAndTheRestApplied) {
    zk::Object *p_o = new zk::Object;
    // Each value is judged by itself. The bad altitude, solidness and shape are dropped while the
    // color and speed in the same text still apply. The one announced event is a collision, which
    // cannot be registered, so the event list ends up empty.
    EXPECT_EQ(0, p_o->deserialize("altitude:9,solidness:5,event_count:1,event_name[0]:zk-collision,"
                                  "shape:7,size:3,color:1,opacity:300,speed:4,"));
    EXPECT_TRUE(wasLogged("Object::setAltitude(): Altitude 9 not in range [0,4].  Ignored."));
    EXPECT_TRUE(wasLogged("Object::setSolidness(): Solidness 5 not one of HARD, SOFT or SPECTRAL."));
    EXPECT_TRUE(wasLogged("Shape::setType(): Unknown shape type 7. Ignoring."));
    EXPECT_TRUE(wasLogged("Object::deserialize(): Warning! opacity 300 not in [0,255], kept in range."));
    EXPECT_EQ(2, p_o->getAltitude());
    EXPECT_EQ(zk::HARD, p_o->getSolidness());
    EXPECT_EQ("event_count:0,", p_o->serialize("EVENTS,"));
    EXPECT_EQ(zk::UNDEFINED_SHAPE, p_o->getShape().getType());
    // An opacity of 300 is brought down to the limit of 255, unlike the altitude and solidness,
    // which are ignored when out of range.
    EXPECT_EQ(255, p_o->getShape().getOpacity());
    EXPECT_EQ(zk::RED, p_o->getShape().getColor());
    EXPECT_FLOAT_EQ(4, p_o->getSpeed());
}

TEST_F(SerializationTest, HostileTextsNeverBreakTheObject) {
    // Announces a million events but supplies 150 names, so the count exceeds both the names in
    // the text and the 100 registrations an object can hold.
    const std::string many_events = [] {
        std::string text = "event_count:1000000,";
        for (int i = 0; i < 150; i++)
            text += "event_name[" + std::to_string(i) + "]:ev" + std::to_string(i) + ",";
        return text;
    }();
    // Covers empty text, bare separators, numbers too large for their type, values that are not
    // finite, missing values, repeated keys and broken paths. The sprite values lie one beyond
    // either end of a 32-bit int.
    const std::string texts[] = {
        "",
        ",,,,",
        "::::,:,",
        "pos-x:1e999,pos-y:-1e999,speed:99999999999999999999999999999999999999999999999,",
        "pos-x:nan,pos-y:inf,x_direction:-nan,",
        "id:99999999999999999999,altitude:-99999999999999,event_count:-5,",
        many_events,
        "pos-x:,pos-y:4,box-corner-x:,type:,path:,",
        "pos-x:5,pos-x:6,pos-y:7,pos-y:8,",
        "path:|||| | |1 |,",
        "path:1 2,",
        "sprite_index:-2147483649,sprite_slowdown_count:2147483648,",
    };
    // One object takes all the texts in turn, so each is read on top of what the earlier ones
    // left, and the checks after the loop see the combined result.
    zk::Object *p_o = new zk::Object;
    for (const std::string &text : texts) {
        // Bad values are not reported through the return value, which stays 0. The object itself
        // has to remain finite and able to be written again.
        EXPECT_EQ(0, p_o->deserialize(text)) << text;
        EXPECT_TRUE(std::isfinite(p_o->getPosition().getX())) << text;
        EXPECT_TRUE(std::isfinite(p_o->getPosition().getY())) << text;
        EXPECT_TRUE(std::isfinite(p_o->getSpeed())) << text;
        EXPECT_FALSE(p_o->serialize("ALL").empty());
    }
    EXPECT_TRUE(wasLogged("Object::deserialize(): Warning! event_count 1000000 more than 100, reading 100."));
    // The first of repeated keys counts.
    EXPECT_EQ(zk::Vector(5, 7), p_o->getPosition());
    // The largest id leaves the counter alone: later objects still get ids of their own.
    EXPECT_EQ(INT_MAX, p_o->getId());
    zk::Object *p_a = new zk::Object;
    zk::Object *p_b = new zk::Object;
    EXPECT_NE(p_a->getId(), p_b->getId());
    // Lets the world run once more with the object in the state the texts left it in.
    zk::WorldManager::getInstance().update();
}

TEST_F(SerializationTest, EmptyTextIgnoresWhateverTheMatcherHeld) {
    zk::Object *p_o = new zk::Object;
    clearFlags(p_o);
    // Runs the matcher on a different text first. If an empty text fell back on those results, the
    // object would move to (9,9) and take a speed of 3.
    zk::match("pos-x:9,pos-y:9,speed:3,", "");
    EXPECT_EQ(0, p_o->deserialize(""));
    EXPECT_EQ(zk::Vector(1, 1), p_o->getPosition());
    EXPECT_FALSE(p_o->isModified());
}

TEST_F(SerializationTest, ReadingLogsEveryAppliedValue) {
    // The line for each applied value is detailed tracing, so the level is raised before reading.
    zk::LogManager::getInstance().setLogLevel(20);
    zk::Object *p_o = new zk::Object;
    // The text has no box keys, which is why the line about an incomplete box is among those
    // expected below.
    p_o->deserialize(
        "id:77,is_active:true,event_count:1,event_name[0]:zk-step,pos-x:2,pos-y:3,"
        "type:Enemy,altitude:1,solidness:1,no_soft:true,x_direction:1,y_direction:0,speed:"
        "0.5,x_acceleration:0,y_acceleration:1,shape:0,size:4,color:2,opacity:9,"
        "follow_path:false,avoid_collisions:true,");
    // Floats are logged with two decimals, so 0.5 appears as 0.50. The event name and the four
    // shape values stand in quotes, the other values do not.
    for (const char *line : {"Object::deserialize(): id is 77",
                             "Object::deserialize(): is_active is true",
                             "Object::deserialize(): event_count is 1",
                             "Object::deserialize(): event_name[0] is 'zk-step'",
                             "Object::deserialize(): box not complete, so ignoring.",
                             "Object::deserialize(): pos-x is 2.00",
                             "Object::deserialize(): pos-y is 3.00",
                             "Object::deserialize(): type is Enemy",
                             "Object::deserialize(): altitude is 1",
                             "Object::deserialize(): solidness is 1",
                             "Object::deserialize(): no_soft is true",
                             "Object::deserialize(): x_direction is 1.00",
                             "Object::deserialize(): y_direction is 0.00",
                             "Object::deserialize(): speed is 0.50",
                             "Object::deserialize(): x_acceleration is 0.00",
                             "Object::deserialize(): y_acceleration is 1.00",
                             "Object::deserialize(): shape is '0'",
                             "Object::deserialize(): size is '4'",
                             "Object::deserialize(): color is '2'",
                             "Object::deserialize(): opacity is '9'",
                             "Object::deserialize(): follow_path is false",
                             "Object::deserialize(): avoid_collisions is true"}) {
        EXPECT_TRUE(wasLogged(line)) << line;
    }
    EXPECT_EQ(zk::CIRCLE, p_o->getShape().getType());
    EXPECT_EQ(9, p_o->getShape().getOpacity());
}

namespace {

// Gives quarter steps from -500 to 500, since the whole number lies between -2000 and 2000.
// Quarters are exact in binary and need at most five significant digits, as in 499.75, so writing
// and reading them loses nothing and they can be compared exactly.
float randomFloat() { return static_cast<float>(std::rand() % 4001 - 2000) / 4; }

// Compares two objects attribute by attribute with exact equality and shows the text when they
// differ. The random tests notice only what is listed here, so a new attribute needs a line of its
// own.
void expectSameObject(const zk::Object *a, const zk::Object *b, const std::string &text) {
    EXPECT_EQ(a->getId(), b->getId()) << text;
    EXPECT_EQ(a->isActive(), b->isActive()) << text;
    EXPECT_EQ(a->isVisible(), b->isVisible()) << text;
    EXPECT_EQ(a->getBox(), b->getBox()) << text;
    EXPECT_EQ(a->getPosition(), b->getPosition()) << text;
    EXPECT_EQ(a->getType(), b->getType()) << text;
    EXPECT_EQ(a->getAnimation().getName(), b->getAnimation().getName()) << text;
    EXPECT_EQ(a->getAnimation().getIndex(), b->getAnimation().getIndex()) << text;
    EXPECT_EQ(a->getAnimation().getSlowdownCount(), b->getAnimation().getSlowdownCount()) << text;
    EXPECT_EQ(a->getAltitude(), b->getAltitude()) << text;
    EXPECT_EQ(a->getSolidness(), b->getSolidness()) << text;
    EXPECT_EQ(a->getNoSoft(), b->getNoSoft()) << text;
    EXPECT_EQ(a->getDirection(), b->getDirection()) << text;
    EXPECT_EQ(a->getSpeed(), b->getSpeed()) << text;
    EXPECT_EQ(a->getAcceleration(), b->getAcceleration()) << text;
    EXPECT_EQ(a->getShape().getType(), b->getShape().getType()) << text;
    EXPECT_EQ(a->getShape().getSize(), b->getShape().getSize()) << text;
    EXPECT_EQ(a->getShape().getColor(), b->getShape().getColor()) << text;
    EXPECT_EQ(a->getShape().getOpacity(), b->getShape().getOpacity()) << text;
    EXPECT_EQ(a->getPath().getNodes(), b->getPath().getNodes()) << text;
    EXPECT_EQ(a->getPath().getIndex(), b->getPath().getIndex()) << text;
    EXPECT_EQ(a->getFollowPath(), b->getFollowPath()) << text;
    EXPECT_EQ(a->getAvoidCollisions(), b->getAvoidCollisions()) << text;
    // Registrations are compared through their text, names and order included. Writing also lowers
    // flags and is therefore not const, which is why the casts are needed.
    EXPECT_EQ(const_cast<zk::Object *>(a)->serialize("EVENTS,"),
              const_cast<zk::Object *>(b)->serialize("EVENTS,"))
        << text;
}

// Random values for every attribute; follow_path last, as it turns the object toward its path.
void randomize(zk::Object *p_o) {
    p_o->setId(std::rand() % 100000);
    // Decided before most other values, so in about half the rounds the later setters work on an
    // inactive object.
    p_o->setActive(std::rand() % 2);
    p_o->setVisible(std::rand() % 2);
    const char *events[] = {"zk-step", "zk-view", "custom-a", "custom-b"};
    for (const char *event : events)
        if (std::rand() % 2) p_o->registerInterest(event);
    // Puts the corner between -5 and 5 and the sides between 0 and 3.99, so a box without any
    // width or height can occur.
    p_o->setBox(zk::Box(zk::Vector(randomFloat() / 100, randomFloat() / 100),
                        static_cast<float>(std::rand() % 400) / 100,
                        static_cast<float>(std::rand() % 400) / 100));
    p_o->setPosition(zk::Vector(randomFloat(), randomFloat()));
    p_o->setType("Type" + std::to_string(std::rand() % 10));
    zk::Animation animation;
    animation.setName("sprite" + std::to_string(std::rand() % 5));
    animation.setIndex(std::rand() % 7);
    // Ranges from -1 to 4.
    animation.setSlowdownCount(std::rand() % 6 - 1);
    p_o->setAnimation(animation, false);
    // The added 1 makes the highest altitude itself a possible result.
    p_o->setAltitude(std::rand() % (zk::MAX_ALTITUDE + 1));
    p_o->setSolidness(std::rand() % 3);
    p_o->setNoSoft(std::rand() % 2);
    p_o->setDirection(zk::Vector(randomFloat(), randomFloat()));
    // The speed may be negative, and the direction set just above is rarely of length one. Both
    // have to come back as given, without being scaled or recombined.
    p_o->setSpeed(randomFloat());
    p_o->setAcceleration(zk::Vector(randomFloat(), randomFloat()));
    zk::Shape shape;
    // Ranges from -1, the undefined shape, to 2.
    shape.setType(static_cast<zk::ShapeType>(std::rand() % 4 - 1));
    shape.setSize(static_cast<float>(std::rand() % 1000) / 10);
    shape.setColor(static_cast<zk::Color>(std::rand() % 8));
    shape.setOpacity(static_cast<unsigned char>(std::rand() % 256));
    p_o->setShape(shape);
    // Makes 0 to 4 nodes, so the empty path is tried as well.
    std::vector<zk::Vector> nodes(std::rand() % 5);
    for (zk::Vector &node : nodes) node = zk::Vector(randomFloat(), randomFloat());
    zk::Path path;
    path.setNodes(nodes);
    p_o->setPath(path);
    p_o->setAvoidCollisions(std::rand() % 2);
    p_o->setFollowPath(std::rand() % 2);
}

}  // namespace

TEST_F(SerializationTest, RandomObjectsReadBackUnchanged) {
    // A fixed seed gives the same sequence on each run with the same C library, so a failing round
    // can be repeated.
    std::srand(8);
    for (int round = 0; round < 100; round++) {
        zk::Object *p_o = new zk::Object;
        randomize(p_o);
        std::string text = p_o->serialize("ALL");
        zk::Object *p_copy = new zk::Object;
        EXPECT_EQ(0, p_copy->deserialize(text));
        expectSameObject(p_o, p_copy, text);
        // Both objects are marked and then removed through update(), so pairs do not pile up in
        // the world over the rounds.
        zk::WorldManager::getInstance().markForDelete(p_o);
        zk::WorldManager::getInstance().markForDelete(p_copy);
        zk::WorldManager::getInstance().update();
    }
}

// The keys of a ViewObject follow those of Object, so the test compares only the end of the text.
// A second write is empty, because the first lowered the view's flags too.
TEST_F(SerializationTest, ViewObjectWritesItsKeysOnceAfterConstruction) {
    zk::ViewObject *p_v = new zk::ViewObject;
    std::string first = p_v->serialize("");
    const std::string view_items =
        "view_string:,view_value:0,view_border:true,view_color:7,view_location:1,view_draw_value:true,";
    // Guards the subtraction below: sizes are unsigned, so a text shorter than the expected ending
    // would wrap around to a huge start position.
    ASSERT_GE(first.size(), view_items.size());
    EXPECT_EQ(view_items, first.substr(first.size() - view_items.size()));
    EXPECT_EQ("", p_v->serialize(""));
    EXPECT_FALSE(p_v->isModified());

    // This setter raises no flag, so the new value does not show up among the changes. It is
    // written only when asked for by name or with "ALL".
    p_v->setDrawValue(false);
    EXPECT_EQ("", p_v->serialize(""));
    // "VALUE," occurs inside "DRAW_VALUE,", as "PATH," does inside "FOLLOW_PATH,".
    EXPECT_EQ("view_value:0,view_draw_value:false,", p_v->serialize("DRAW_VALUE,"));
    std::string all = p_v->serialize("ALL");
    // The text ends in a comma, so the search starts one character before it and finds the comma
    // ahead of the last item. What follows that comma is the last item alone.
    EXPECT_EQ("view_draw_value:false,", all.substr(all.rfind(',', all.size() - 2) + 1));
    // In contrast to the draw setting, a new value raises a flag and is written among the changes.
    p_v->setValue(5);
    EXPECT_TRUE(p_v->isModified());
    EXPECT_EQ("view_value:5,", p_v->serialize(""));
}

TEST_F(SerializationTest, ViewObjectReadsItsKeys) {
    zk::LogManager::getInstance().setLogLevel(10);
    zk::ViewObject *p_v = new zk::ViewObject;
    // The default place is the top centre: half of the 80 columns is 40, and the border pushes the
    // view down to row 1.
    ASSERT_EQ(zk::Vector(40, 1), p_v->getPosition());
    EXPECT_EQ(0, p_v->deserialize("view_string:Health,view_value:5,view_border:false,view_color:2,"
                                  "view_draw_value:false,"));
    EXPECT_EQ("Health", p_v->getViewString());
    EXPECT_EQ(5, p_v->getValue());
    EXPECT_FALSE(p_v->getBorder());
    EXPECT_EQ(zk::Vector(40, 0), p_v->getPosition());  // placed again without the border
    EXPECT_EQ(zk::GREEN, p_v->getColor());
    EXPECT_FALSE(p_v->getDrawValue());
    for (const char *line :
         {"ViewObject::deserialize(): view_string is Health", "ViewObject::deserialize(): value is 5",
          "ViewObject::deserialize(): border is false", "ViewObject::deserialize(): color is 2",
          "ViewObject::deserialize(): draw_value is false"}) {
        EXPECT_TRUE(wasLogged(line)) << line;
    }
    // An unknown location is reported and ignored, so the view stays where the default put it.
    p_v->deserialize("view_location:9,");
    EXPECT_TRUE(wasLogged("ViewObject::setLocation(): Warning! Location out of range (9). Ignored."));
    EXPECT_EQ(zk::TOP_CENTER, p_v->getLocation());
}

TEST_F(SerializationTest, RandomViewObjectsReadBackUnchanged) {
    std::srand(88);
    for (int round = 0; round < 60; round++) {
        zk::ViewObject *p_v = new zk::ViewObject;
        p_v->setViewString("Label" + std::to_string(std::rand() % 10));
        p_v->setValue(std::rand() % 2001 - 1000);
        p_v->setBorder(std::rand() % 2);
        p_v->setColor(static_cast<zk::Color>(std::rand() % 9));
        // Ranges from -1 to 8. The value -1 stands for a free position set directly, while 0 to 8
        // choose one of the fixed locations. Both ways of placing a view must read back the same.
        int location = std::rand() % 10 - 1;
        if (location < 0) {
            p_v->setPosition(zk::Vector(randomFloat(), randomFloat()));
        } else {
            p_v->setLocation(static_cast<zk::ViewObjectLocation>(location));
        }
        p_v->setDrawValue(std::rand() % 2);
        std::string text = p_v->serialize("ALL");
        zk::ViewObject *p_copy = new zk::ViewObject;
        EXPECT_EQ(0, p_copy->deserialize(text));
        // A ViewObject is also an Object, so the shared comparison covers the inherited attributes
        // and the lines below add those of the view.
        expectSameObject(p_v, p_copy, text);
        EXPECT_EQ(p_v->getViewString(), p_copy->getViewString()) << text;
        EXPECT_EQ(p_v->getValue(), p_copy->getValue()) << text;
        EXPECT_EQ(p_v->getBorder(), p_copy->getBorder()) << text;
        EXPECT_EQ(p_v->getColor(), p_copy->getColor()) << text;
        EXPECT_EQ(p_v->getLocation(), p_copy->getLocation()) << text;
        EXPECT_EQ(p_v->getDrawValue(), p_copy->getDrawValue()) << text;
        zk::WorldManager::getInstance().markForDelete(p_v);
        zk::WorldManager::getInstance().markForDelete(p_copy);
        zk::WorldManager::getInstance().update();
    }
}

// Strings with blanks, commas, colons and escapes in them come back as written; text written before
// values were escaped reads as it did.
TEST_F(SerializationTest, StringValuesComeBackAsWritten) {
    // The strings hold blanks inside and at both ends, the comma and colon that the format itself
    // uses, a plain percent sign, and text that already looks like an escape.
    const std::string strings[] = {"Game Over", "HP:", "Big Saucer", "a, b: c", "100%", "%41", " x "};
    for (const std::string &value : strings) {
        zk::ViewObject *p_v = new zk::ViewObject;
        // The same string goes in as type, view string and event name, so each place where a
        // string is written and read gets tested.
        p_v->setType(value);
        p_v->setViewString(value);
        p_v->registerInterest(value);
        std::string text = p_v->serialize("ALL");
        zk::ViewObject *p_copy = new zk::ViewObject;
        EXPECT_EQ(0, p_copy->deserialize(text));
        EXPECT_EQ(value, p_copy->getType()) << text;
        EXPECT_EQ(value, p_copy->getViewString()) << text;
        // The view event and the game's own type, registered under the name as written.
        EXPECT_EQ(p_v->serialize("EVENTS,"), p_copy->serialize("EVENTS,")) << text;
        zk::WorldManager::getInstance().markForDelete(p_v);
        zk::WorldManager::getInstance().markForDelete(p_copy);
        zk::WorldManager::getInstance().update();
    }
    zk::ViewObject *p_old = new zk::ViewObject;
    // Blanks in unescaped text are dropped, both around a value and inside it, so " Big Saucer "
    // reads as BigSaucer and " 3 " as the number 3.
    EXPECT_EQ(0, p_old->deserialize("type: Big Saucer ,view_string:Game Over,pos-x: 3 ,pos-y:4,"));
    EXPECT_EQ("BigSaucer", p_old->getType());
    EXPECT_EQ("GameOver", p_old->getViewString());
    EXPECT_EQ(zk::Vector(3, 4), p_old->getPosition());
}
