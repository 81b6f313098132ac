// Thousands of seeded random operations on a world; after them every object must be filed exactly
// where its flags say, and every query must answer what a plain scan of the sets answers.

#include "Geometry.h"
#include "WorldManager.h"

#include "WorldFixture.h"

#include <algorithm>  // std::find, std::count
#include <map>
#include <random>

using zktest::ids;
using zktest::memberships;
using zktest::Probe;
using zktest::WorldTest;

namespace {

// Keeps its own account of a random world and checks the scene graph against it. randomOperation
// creates, changes, marks and deletes probes, while live and marked record what should exist and
// what awaits deletion. checkFiling compares each probe's flags with the sets holding it, and
// checkQueries compares the world's answers with the two reference scans, which read the sets
// directly. Both lists hold raw pointers, so every deletion must be matched by forget before the
// next pick. Probes take their types from this list alone, so the type counts cover them all.
const std::vector<std::string> TYPES = {"Enemy", "Wall", "Hero", "Bullet"};

// The answers of a straight scan of the scene graph's sets.
zk::ObjectList referenceCollisions(zk::SceneGraph &sg, const zk::Object *p_o, zk::Vector where) {
    zk::ObjectList found;
    zk::ObjectList solid = sg.solidObjects();
    zk::ObjectListIterator li(&solid);
    for (li.first(); !li.isDone(); li.next()) {
        // The asking object is tested at where, the others at their present positions. Results
        // keep the order of the solid set, which the comparison relies on.
        if (li.currentObject() != p_o &&
            zk::boxIntersectsBox(zk::getWorldBox(p_o, where), zk::getWorldBox(li.currentObject()))) {
            found.insert(li.currentObject());
        }
    }
    return found;
}

// meets gets an object's world box and says whether it counts. All active objects are tried, solid
// or not.
template <typename Meets>
zk::ObjectList referenceArea(zk::SceneGraph &sg, Meets meets) {
    zk::ObjectList found;
    zk::ObjectList active = sg.activeObjects();
    zk::ObjectListIterator li(&active);
    for (li.first(); !li.isDone(); li.next()) {
        if (meets(zk::getWorldBox(li.currentObject()))) found.insert(li.currentObject());
    }
    return found;
}

class WorldInvariantTest : public WorldTest {
  protected:
    std::mt19937 rng;
    // Inactive and marked probes stay in here until they are really deleted.
    std::vector<zk::Object *> live;
    std::vector<zk::Object *> marked;

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Reaches 5 units past each edge of the 60 by 30 boundary the test sets, so probes also start
    // outside it.
    zk::Vector somewhere() { return zk::Vector(uniform(-5, 65), uniform(-5, 35)); }
    zk::Object *anyLive() { return live.empty() ? nullptr : live[pick(static_cast<int>(live.size()))]; }

    // Compares addresses without following them, so it also works for an object already deleted.
    // One that is not listed is ignored.
    void forget(zk::Object *p_o) {
        auto l = std::find(live.begin(), live.end(), p_o);
        if (l != live.end()) live.erase(l);
        auto m = std::find(marked.begin(), marked.end(), p_o);
        if (m != marked.end()) marked.erase(m);
    }

    void randomOperation() {
        zk::Object *p = anyLive();
        int op = pick(16);
        // Below 150 live probes two operations in sixteen create one; from 150 on only operation 0
        // does, and operation 1 marks instead. An empty world always gets a probe.
        if (!p || op == 0 || (op == 1 && live.size() < 150)) {
            Probe *fresh = new Probe(somewhere(), TYPES[pick(4)]);
            live.push_back(fresh);
            return;
        }
        switch (op) {
            case 1:
                world().markForDelete(p);
                // The same probe can be marked twice but is listed once, because forget removes a
                // single entry.
                if (std::find(marked.begin(), marked.end(), p) == marked.end()) marked.push_back(p);
                break;
            case 2: p->setActive(pick(3) != 0); break;
            case 3: p->setVisible(pick(3) != 0); break;
            case 4: p->setAltitude(pick(7) - 1); break;  // -1 and 5 are refused
            case 5: p->setSolidness(pick(4)); break;     // 3 is refused
            case 6: p->setType(TYPES[pick(4)]); break;
            case 7:
                p->setBox(zk::Box(zk::Vector(uniform(-2, 0), uniform(-2, 0)), uniform(0, 4), uniform(0, 4)));
                break;
            case 8:
                world().moveObject(p, p->getPosition() + zk::Vector(uniform(-2, 2), uniform(-2, 2)));
                break;
            case 9: p->setPosition(somewhere()); break;
            case 10: p->setVelocity(zk::Vector(uniform(-1, 1), uniform(-1, 1))); break;
            case 11: p->setAvoidCollisions(pick(2) == 0); break;
            case 12: p->setNoSoft(pick(2) == 0); break;
            case 13:
                if (pick(8) == 0) {
                    // The probe may also be marked. Left in marked, its address could be reused by
                    // a new probe, which the next update would then wrongly drop from live.
                    forget(p);
                    delete p;  // outright, behind the world manager's back
                }
                break;
            case 14: p->setAcceleration(zk::Vector(uniform(-0.1f, 0.1f), uniform(-0.1f, 0.1f))); break;
            case 15:
                world().update();
                // Marked probes are expected to be gone after the update. The loop runs over a
                // copy because forget erases from marked itself.
                for (zk::Object *gone : std::vector<zk::Object *>(marked)) forget(gone);
                break;
        }
    }

    // Every live object is where its flags say, exactly once, and nothing else is anywhere.
    void checkFiling() {
        zk::SceneGraph &sg = sceneGraph();
        int active = 0, solid = 0, inactive = 0;
        int visible[zk::MAX_ALTITUDE + 1] = {};
        std::map<std::string, int> typed;
        for (zk::Object *p : live) {
            std::string expected;
            if (p->isActive()) {
                active++;
                typed[p->getType()]++;
                // The text is built in the order memberships writes it, such as "active solid
                // visible2 type:Enemy". A double entry would read "activex2" and fail.
                expected = "active";
                if (p->isSolid()) {
                    expected += " solid";
                    solid++;
                }
                if (p->isVisible()) {
                    expected += " visible" + std::to_string(p->getAltitude());
                    visible[p->getAltitude()]++;
                }
                expected += " type:" + p->getType();
            } else {
                inactive++;
                // Solid and visible flags may still be set here, but an inactive object must be in
                // no other set.
                expected = "inactive";
            }
            ASSERT_EQ(expected, memberships(sg, p, TYPES)) << p->toString();
        }
        // The loop above sees only live probes. The totals catch what it cannot, such as an entry
        // left behind by a deleted one.
        EXPECT_EQ(active, sg.activeObjects().getCount());
        EXPECT_EQ(solid, sg.solidObjects().getCount());
        EXPECT_EQ(inactive, sg.inactiveObjects().getCount());
        for (int a = 0; a <= zk::MAX_ALTITUDE; a++)
            EXPECT_EQ(visible[a], sg.visibleObjects(a).getCount()) << a;
        // A type with no active probe reads as 0 from the map, so its set must be empty.
        for (const std::string &type : TYPES)
            EXPECT_EQ(typed[type], sg.objectsOfType(type).getCount()) << type;
        EXPECT_EQ(static_cast<int>(live.size()), world().getAllObjects(true).getCount());
    }

    // The world's queries agree, object for object and in order, with a plain scan.
    void checkQueries(int rounds) {
        zk::SceneGraph &sg = sceneGraph();
        for (int i = 0; i < rounds; i++) {
            zk::Object *p = anyLive();
            // With no live probe only the collision query is skipped; the area queries must still
            // agree on an empty answer.
            if (p) {
                zk::Vector where = p->getPosition() + zk::Vector(uniform(-1, 1), uniform(-1, 1));
                ASSERT_EQ(ids(referenceCollisions(sg, p, where)), ids(world().getCollisions(p, where)));
            }
            zk::Box box(somewhere(), uniform(0, 12), uniform(0, 12));
            ASSERT_EQ(ids(referenceArea(sg, [&](zk::Box b) { return zk::boxIntersectsBox(b, box); })),
                      ids(world().objectsInBox(box)));
            zk::Vector at = somewhere();
            ASSERT_EQ(ids(referenceArea(sg,
                                        [&](zk::Box b) {
                                            // A position stands for a box just under one unit
                                            // wide: at x 5 it spans 4.5 to 5.49, so a neighbour
                                            // starting at 5.5 is not touched.
                                            return zk::boxIntersectsBox(
                                                b, zk::Box(at - zk::Vector(0.5f, 0.5f), 0.99f, 0.99f));
                                        })),
                      ids(world().objectsAtPosition(at)));
            zk::Circle circle(somewhere(), uniform(0, 8));
            ASSERT_EQ(ids(referenceArea(sg, [&](zk::Box b) { return zk::circleIntersectsBox(circle, b); })),
                      ids(world().objectsInCircle(circle)));
            zk::Vector from = somewhere();
            zk::Line line(from, pick(4) == 0 ? from + zk::Vector(uniform(-1, 1), 0) : somewhere());
            ASSERT_EQ(ids(referenceArea(sg, [&](zk::Box b) { return zk::lineIntersectsBox(line, b); })),
                      ids(world().objectsOnLine(line)));
        }
    }
};

}  // namespace

TEST_F(WorldInvariantTest, RandomOperationsKeepEveryObjectFiledByItsFlags) {
    world().setBoundary(zk::Box(zk::Vector(0, 0), 60, 30));
    world().setView(zk::Box(zk::Vector(0, 0), 40, 20));
    // The world is not restarted between seeds. Probes, live and marked carry over, so seed 2
    // begins with what seed 1 left.
    for (unsigned seed : {1u, 2u, 3u}) {
        rng.seed(seed);
        for (int i = 0; i < 4000; i++) {
            randomOperation();
            // True at 499, 999 and so on up to 3999: eight checks a seed, which narrow down where
            // a fault arose.
            if (i % 500 == 499) {
                ASSERT_NO_FATAL_FAILURE(checkFiling()) << "seed " << seed << ", operation " << i;
                ASSERT_NO_FATAL_FAILURE(checkQueries(20)) << "seed " << seed << ", operation " << i;
            }
        }
        ASSERT_NO_FATAL_FAILURE(checkFiling()) << "seed " << seed;
        // Nothing has changed since the check at operation 3999, but rng has moved on, so these
        // are 200 rounds of new queries.
        ASSERT_NO_FATAL_FAILURE(checkQueries(200)) << "seed " << seed;
        world().draw();
    }
}
