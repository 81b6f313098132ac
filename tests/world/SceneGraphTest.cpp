/*
 * Checks that the scene graph's sets stay in step with the flags of each object. The tests change
 * a Probe through its setters, and setsOf() turns the sets that hold it into one string, such as
 * "active solid visible2 type:Enemy". An active object is in the active set and its type's list,
 * in the solid set unless it is spectral, and in the visible list of its altitude unless it is
 * hidden; an inactive one is only in the inactive set. Later tests take an object out of the sets
 * directly to provoke failures, and file it again before they end.
 */
#include "SceneGraph.h"

#include "WorldFixture.h"

using zktest::memberships;
using zktest::Probe;
using zktest::WorldTest;

namespace {

class SceneGraphTest : public WorldTest {
  protected:
    // The names are the types used by the tests in this class plus the default type of a plain
    // Object. A test that brings in another type should add it here.
    std::string setsOf(const zk::Object *p_o) {
        return memberships(sceneGraph(), p_o, {"Enemy", "Wall", "Probe", "(Undefined)"});
    }
};

}  // namespace

TEST_F(SceneGraphTest, StartUpLogsItsOrganisation) {
    // The message is written during startUp(), so the level has to be raised first.
    zk::LogManager::getInstance().setLogLevel(1);
    EXPECT_EQ(0, sceneGraph().startUp());
    EXPECT_TRUE(wasLogged("Scenegraph configuration: SIMPLE"));
}

TEST_F(SceneGraphTest, NewObjectIsFiledByEveryFlag) {
    Probe *enemy = new Probe(zk::Vector(3, 3), "Enemy");
    // The 2 in visible2 is the default altitude.
    EXPECT_EQ("active solid visible2 type:Enemy", setsOf(enemy));
}

TEST_F(SceneGraphTest, DeactivationParksTheObjectAndActivationRestoresIt) {
    Probe *enemy = new Probe(zk::Vector(3, 3), "Enemy");
    // A second object of the same type is needed to see the order within a set.
    Probe *other = new Probe(zk::Vector(5, 5), "Enemy");
    ASSERT_EQ(0, enemy->setActive(false));
    // Deactivation takes the object out of its type list too, not only out of the active, solid
    // and visible sets.
    EXPECT_EQ("inactive", setsOf(enemy));
    ASSERT_EQ(0, enemy->setActive(true));
    EXPECT_EQ("active solid visible2 type:Enemy", setsOf(enemy));
    // It comes back at the end of every set.
    EXPECT_EQ((std::vector<int>{other->getId(), enemy->getId()}),
              zktest::ids(sceneGraph().objectsOfType("Enemy")));
    EXPECT_EQ((std::vector<int>{other->getId(), enemy->getId()}), zktest::ids(sceneGraph().activeObjects()));
}

TEST_F(SceneGraphTest, InactiveObjectChangesTakeEffectOnActivation) {
    Probe *p = new Probe(zk::Vector(3, 3), "Enemy");
    ASSERT_EQ(0, p->setActive(false));
    // While the object is parked, its setters succeed and store the new values, but the sets must
    // stay as they are.
    EXPECT_EQ(0, p->setAltitude(4));
    EXPECT_EQ(0, p->setSolidness(zk::SPECTRAL));
    p->setType("Wall");
    // Hiding and showing ends where it began, but neither step may slip the parked object into a
    // visible list.
    EXPECT_EQ(0, p->setVisible(false));
    EXPECT_EQ(0, p->setVisible(true));
    EXPECT_EQ("inactive", setsOf(p));
    ASSERT_EQ(0, p->setActive(true));
    // Activation files by the values as they are now: altitude 4, type Wall, and no solid set
    // because the object is spectral.
    EXPECT_EQ("active visible4 type:Wall", setsOf(p));
}

TEST_F(SceneGraphTest, AltitudeMovesOnlyVisibleActiveObjects) {
    Probe *p = new Probe;
    ASSERT_EQ(0, p->setAltitude(4));
    EXPECT_EQ("active solid visible4 type:Probe", setsOf(p));

    ASSERT_EQ(0, p->setVisible(false));
    EXPECT_EQ("active solid type:Probe", setsOf(p));
    // A hidden object is in no visible list, so there is nothing to move. The altitude is only
    // stored, and showing the object later files it under 0.
    ASSERT_EQ(0, p->setAltitude(0));
    EXPECT_EQ("active solid type:Probe", setsOf(p));
    ASSERT_EQ(0, p->setVisible(true));
    EXPECT_EQ("active solid visible0 type:Probe", setsOf(p));
}

TEST_F(SceneGraphTest, SolidnessDecidesTheSolidSet) {
    Probe *p = new Probe;
    ASSERT_EQ(0, p->setSolidness(zk::SPECTRAL));
    EXPECT_EQ("active visible2 type:Probe", setsOf(p));
    ASSERT_EQ(0, p->setSolidness(zk::HARD));
    EXPECT_EQ("active solid visible2 type:Probe", setsOf(p));
    // HARD and SOFT both count as solid, so this change keeps the object in the solid set.
    ASSERT_EQ(0, p->setSolidness(zk::SOFT));
    EXPECT_EQ("active solid visible2 type:Probe", setsOf(p));
    ASSERT_EQ(0, p->setSolidness(zk::SPECTRAL));
    EXPECT_EQ("active visible2 type:Probe", setsOf(p));
}

TEST_F(SceneGraphTest, VisibleObjectsOutOfRangeWarns) {
    // Altitude 0 is valid and merely empty, so it must not warn. The two log lines counted at the
    // end therefore belong to 5 and -1.
    EXPECT_TRUE(sceneGraph().visibleObjects(0).isEmpty());
    EXPECT_TRUE(sceneGraph().visibleObjects(5).isEmpty());
    EXPECT_TRUE(sceneGraph().visibleObjects(-1).isEmpty());
    auto lines = logged();
    EXPECT_TRUE(zktest::contains(lines, "SceneGraph::visibleObjects(): Warning! altitude 5 not in [0,4]."));
    EXPECT_TRUE(zktest::contains(lines, "SceneGraph::visibleObjects(): Warning! altitude -1 not in [0,4]."));
    EXPECT_EQ(2u, lines.size());
}

TEST_F(SceneGraphTest, TypeChangesMoveBetweenLists) {
    EXPECT_TRUE(sceneGraph().objectsOfType("Nobody").isEmpty());
    Probe *p = new Probe(zk::Vector(1, 1), "Enemy");
    // The old type is needed to find the list the object has to leave, and the new one to find the
    // list it joins.
    p->setType("Wall");
    EXPECT_EQ("active solid visible2 type:Wall", setsOf(p));
    EXPECT_TRUE(sceneGraph().objectsOfType("Enemy").isEmpty());
}

TEST_F(SceneGraphTest, NewBoxRefilesAtTheEndOfEverySet) {
    Probe *a = new Probe(zk::Vector(1, 1));
    Probe *b = new Probe(zk::Vector(5, 5));
    // A new box takes the object out and files it again, so a, although built first, now comes
    // after b.
    a->setBox(zk::Box(zk::Vector(-1, -1), 2, 2));
    std::vector<int> order{b->getId(), a->getId()};
    EXPECT_EQ(order, zktest::ids(sceneGraph().activeObjects()));
    EXPECT_EQ(order, zktest::ids(sceneGraph().solidObjects()));
    EXPECT_EQ(order, zktest::ids(sceneGraph().visibleObjects(2)));
    EXPECT_EQ(order, zktest::ids(sceneGraph().objectsOfType("Probe")));
}

TEST_F(SceneGraphTest, RemovingAnUnfiledObjectReportsIt) {
    Probe *p = new Probe;
    // Removing the object directly leaves its own flags untouched, so it still considers itself
    // active, visible and solid.
    ASSERT_EQ(0, sceneGraph().removeObject(p));
    EXPECT_EQ("", setsOf(p));
    EXPECT_EQ(-1, sceneGraph().removeObject(p));
    EXPECT_TRUE(wasLogged("SceneGraph::removeObject(): Error removing Object (id " +
                          std::to_string(p->getId()) + ")! Pointer is " + zktest::pointerText(p) + "."));
    // Puts the object back so that the sets and its flags agree again before the test ends.
    ASSERT_EQ(0, sceneGraph().insertObject(p));
}

TEST_F(SceneGraphTest, TypeChangeOfAnUnfiledObjectIsReportedButHappens) {
    Probe *p = new Probe(zk::Vector(1, 1), "Enemy");
    ASSERT_EQ(0, sceneGraph().removeObject(p));
    // The new type is kept although the old list did not hold the object. This differs from
    // setVisible() and setAltitude(), which keep the old value when the scene graph reports a
    // failure.
    p->setType("Wall");
    EXPECT_EQ("Wall", p->getType());
    EXPECT_TRUE(wasLogged("SceneGraph::updateType(): Error! Unable to remove Object (" +
                          std::to_string(p->getId()) + ") type Enemy"));
    ASSERT_EQ(0, sceneGraph().insertObject(p));
}

// With the sets out of step with an object's flags, the setters fail loudly while the game runs,
// and keep quiet once the game is over and the world is being torn down.
TEST_F(SceneGraphTest, FailuresAreQuietAfterGameOver) {
    Probe *p = new Probe(zk::Vector(1, 1), "Enemy");
    ASSERT_EQ(0, sceneGraph().removeObject(p));

    // The scene graph cannot find the object in the visible list it should leave, so the setter
    // returns -1 and the flag stays as it was.
    EXPECT_EQ(-1, p->setVisible(false));
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(wasLogged("SceneGraph::updateVisible(): unable to remove visible object (Enemy)"));
    EXPECT_EQ(-1, p->setAltitude(3));
    EXPECT_EQ(2, p->getAltitude());
    EXPECT_TRUE(wasLogged("SceneGraph::updateAltitude(): remove from old altitude (2) failed!"));
    // Taken before the game is over, so that any line logged from here on shows up as a
    // difference.
    size_t lines_before = logged().size();

    zk::GameManager::getInstance().setGameOver(true);
    // The same mismatch as before now counts as success, and the new value is stored.
    EXPECT_EQ(0, p->setVisible(false));
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(0, p->setSolidness(zk::SPECTRAL));
    EXPECT_EQ(zk::SPECTRAL, p->getSolidness());
    EXPECT_EQ(lines_before, logged().size());
    // The game manager is shared, so the flag would stay set for whatever runs next.
    zk::GameManager::getInstance().setGameOver(false);

    // Filed again as it now is: active, invisible and spectral.
    ASSERT_EQ(0, sceneGraph().insertObject(p));
    EXPECT_EQ("active type:Enemy", setsOf(p));
}
