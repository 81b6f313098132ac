/*
 * Files objects in sets by their state: inactive ones in a single set, active ones in the active
 * set, in a list for their type and, where it applies, in the solid set and the visible set of
 * their altitude. A spatial grid mirrors the active and solid sets so that box queries can look at
 * nearby objects only, with the whole set as fallback. The update methods read the old state from
 * the object and take the new one as an argument, so they must run before the object changes its
 * own field.
 */
#include "SceneGraph.h"

#include "GameManager.h"
#include "Geometry.h"
#include "LogManager.h"
#include "ObjectListIterator.h"

namespace zk {

SceneGraph::SceneGraph() : use_index(true), collision_version(0) {}

SceneGraph::~SceneGraph() { type_map.clear(); }

int SceneGraph::startUp() {
    type_map.clear();
    LogManager::getInstance().writeLog(1, "Scenegraph configuration: SIMPLE");
    return 0;
}

void SceneGraph::shutDown() { type_map.clear(); }

// Failures that come from a game tearing its world down are expected once the game is over.
bool SceneGraph::quiet() const { return GameManager::getInstance().getGameOver(); }

// Both ends count, so visible_objects needs MAX_ALTITUDE + 1 entries. It is indexed with an
// altitude only after this test has passed.
bool SceneGraph::altitudeInRange(int altitude) { return altitude >= 0 && altitude <= MAX_ALTITUDE; }

int SceneGraph::insertObject(Object *p_o) {
    LogManager &log = LogManager::getInstance();
    if (!p_o) {
        log.writeLog("SceneGraph::insertObject(): Error! null object.");
        return -1;
    }
    // An inactive object enters no other set, whatever its type, solidness or altitude;
    // updateActive files it by the state it has when it wakes.
    if (!p_o->isActive()) return inactive_objects.insert(p_o);

    // Raised before the insertions, so it also counts when one of them fails. A needless rise
    // costs a reader at most a fresh look, while a missed one would let results kept under the old
    // number pass for current.
    if (p_o->isSolid()) collision_version++;
    if (objects.insert(p_o) == -1) {
        log.writeLog("SceneGraph::insertObject(): Error! unable to insert active Object (id %d)",
                     p_o->getId());
        return -1;
    }
    // The grid learns of an object only once the matching set has taken it, here and for solid
    // objects below, so that both give the same answers.
    grid.addActive(p_o);
    if (type_map[p_o->getType()].insert(p_o) == -1) {
        log.writeLog("SceneGraph::insertObject(): Error! unable to insert Object (id %d) into type map",
                     p_o->getId());
        return -1;
    }
    if (p_o->isSolid()) {
        if (solid_objects.insert(p_o) == -1) {
            log.writeLog("SceneGraph::insertObject(): Error! unable to insert solid Object (id %d)",
                         p_o->getId());
            return -1;
        }
        grid.addSolid(p_o);
    }
    // A hidden object is fully filed at this point; updateVisible adds it to its altitude when it
    // is shown.
    if (!p_o->isVisible()) return 0;
    int altitude = p_o->getAltitude();
    if (!altitudeInRange(altitude)) {
        log.writeLog("SceneGraph::insertObject(): Warning! Altitude %d not in range [%d,%d]", altitude, 0,
                     MAX_ALTITUDE);
        return -1;
    }
    if (visible_objects[altitude].insert(p_o) == -1) {
        log.writeLog("SceneGraph::insertObject(): Error! unable to insert visible object (id %d)",
                     p_o->getId());
        return -1;
    }
    return 0;
}

int SceneGraph::removeObject(Object *p_o) {
    if (!p_o) {
        LogManager::getInstance().writeLog("SceneGraph::removeObject(): Error! null object.");
        return -1;
    }
    // Every set is tried, so one miss does not leave the object behind in the others.
    int failures = 0;
    if (p_o->isActive() && p_o->isSolid()) collision_version++;
    if (p_o->isActive()) {
        // Remembered because the grid's active entry goes last, after its solid one, and only if
        // the active set really held the object.
        bool left_objects = objects.remove(p_o) == 0;
        if (!left_objects) failures++;
        if (type_map[p_o->getType()].remove(p_o) == -1) failures++;
        if (p_o->isVisible()) {
            int altitude = p_o->getAltitude();
            // The range test must come first: || then skips the array access for an altitude
            // outside it.
            if (!altitudeInRange(altitude) || visible_objects[altitude].remove(p_o) == -1) failures++;
        }
        if (p_o->isSolid()) {
            if (solid_objects.remove(p_o) == 0) {
                grid.removeSolid(p_o);
            } else {
                failures++;
            }
        }
        if (left_objects) grid.removeActive(p_o);
    }
    if (!p_o->isActive() && inactive_objects.remove(p_o) == -1) failures++;
    if (failures > 0) {
        LogManager::getInstance().writeLog(
            "SceneGraph::removeObject(): Error removing Object (id %d)! Pointer is %p.", p_o->getId(),
            static_cast<void *>(p_o));
        return -1;
    }
    return 0;
}

ObjectList SceneGraph::activeObjects() const { return objects; }

ObjectList SceneGraph::inactiveObjects() const { return inactive_objects; }

ObjectList SceneGraph::solidObjects() const { return solid_objects; }

ObjectList SceneGraph::visibleObjects(int altitude) const {
    if (!altitudeInRange(altitude)) {
        LogManager::getInstance().writeLog(
            "SceneGraph::visibleObjects(): Warning! altitude %d not in [%d,%d].", altitude, 0, MAX_ALTITUDE);
        return ObjectList();
    }
    return visible_objects[altitude];
}

// Indexing type_map with a type not seen before creates an empty list for it, so an unknown type
// gives an empty result and this query cannot be const like its neighbours.
ObjectList SceneGraph::objectsOfType(std::string type) { return type_map[type]; }

ObjectList SceneGraph::getCollisions(const Object *p_o, Vector where) const {
    ObjectList collisions;
    if (!p_o) {
        LogManager::getInstance().writeLog("SceneGraph::getCollisions(): Error! null object.");
        return collisions;
    }
    // The box p_o would have at where, while the others are tested where they stand now, so a move
    // can be tried before it is made.
    Box moved = getWorldBox(p_o, where);
    auto consider = [&](Object *p_other) {
        // p_o may itself be in the solid set, and its present box often overlaps the moved one, so
        // without the first test it would collide with itself.
        if (p_other != p_o && boxIntersectsBox(moved, getWorldBox(p_other))) collisions.insert(p_other);
    };
    // The index hands over the nearby solid objects in set order, so both walks agree.
    if (narrow(moved, 0, true)) {
        for (Object *p_other : nearby) consider(p_other);
        return collisions;
    }
    ObjectListIterator li(&solid_objects);
    for (li.first(); !li.isDone(); li.next()) consider(li.currentObject());
    return collisions;
}

// The result may hold objects outside the area, and is the whole active set when the index gives
// no answer, so a caller that needs exact overlap must test the boxes itself.
ObjectList SceneGraph::activeObjectsNear(Box area, float margin) const {
    if (!narrow(area, margin, false)) return objects;
    ObjectList near;
    for (Object *p_o : nearby) near.insert(p_o);
    return near;
}

// Whatever found held before is replaced on both paths. As with activeObjectsNear, its contents
// are candidates and not confirmed overlaps.
void SceneGraph::solidObjectsNear(Box area, float margin, std::vector<Object *> &found) const {
    if (narrow(area, margin, true)) {
        found = nearby;
        return;
    }
    found.clear();
    ObjectListIterator li(&solid_objects);
    for (li.first(); !li.isDone(); li.next()) found.push_back(li.currentObject());
}

// A reader keeps this number with its result and compares later: an equal number means that no
// change counted here has happened since.
std::uint64_t SceneGraph::getCollisionVersion() const { return collision_version; }

// False means the index gave no answer and the caller must walk the full set; true with an empty
// nearby means there is nothing there. nearby is shared by all queries and overwritten by the next
// one, so it must be used up or copied before then.
bool SceneGraph::narrow(Box area, float margin, bool solid_only) const {
    if (!use_index) return false;
    // Rebuilding waits until a query needs the grid, so several changes in a row cost one rebuild
    // at most.
    if (grid.isStale()) grid.rebuild(objects, solid_objects);
    return grid.candidates(area, margin, solid_only, nearby);
}

// Only queries look at this switch. Insertions, removals and moves go on feeding the grid while it
// is off, so it can be turned on again at any time.
void SceneGraph::setSpatialIndex(bool on) { use_index = on; }

bool SceneGraph::getSpatialIndex() const { return use_index; }

int SceneGraph::updateActive(Object *p_o, bool new_active) {
    LogManager &log = LogManager::getInstance();
    if (!p_o) {
        log.writeLog("SceneGraph::updateActive(): Error! null object.");
        return -1;
    }
    // isActive still gives the old state here. Had the object changed its flag first, the two
    // would match and nothing would be moved between the sets.
    if (new_active == p_o->isActive()) return 0;
    if (p_o->isSolid()) collision_version++;

    // Every step is tried; a failure marks the result but does not stop the others.
    int result = 0;
    bool silent = quiet();
    // Held in a named string because type points into it; a pointer taken from a temporary would
    // dangle by the time fail uses it.
    std::string type_name = p_o->getType();
    const char *type = type_name.c_str();
    // Each format takes the type name as its single argument. Once the game is over a failure
    // reported here is neither logged nor counted, so the result can still be 0.
    auto fail = [&](const char *fmt) {
        if (silent) return;
        log.writeLog(fmt, type);
        result = -1;
    };

    if (p_o->isActive()) {
        bool left_objects = objects.remove(p_o) == 0;
        if (!left_objects) fail("SceneGraph::updateActive(): remove object (%s) failed for objects!");
        // A type-list miss is a real inconsistency, so it counts even after the game is over.
        if (type_map[type_name].remove(p_o) == -1) result = -1;
        if (p_o->isVisible()) {
            int altitude = p_o->getAltitude();
            if (!altitudeInRange(altitude) || visible_objects[altitude].remove(p_o) == -1) {
                fail("SceneGraph::updateActive(): remove visible object (%s) failed for visible_objects!");
            }
        }
        if (p_o->isSolid()) {
            if (solid_objects.remove(p_o) == 0) {
                grid.removeSolid(p_o);
            } else {
                fail("SceneGraph::updateActive(): remove object (%s) failed for solid_objects!");
            }
        }
        if (left_objects) grid.removeActive(p_o);
        if (inactive_objects.insert(p_o) == -1) {
            fail("SceneGraph::updateActive(): insert object (%s) failed for inactive_objects!");
        }
        return result;
    }

    // Waking mirrors insertObject: a solid, visible object at altitude 2 enters objects, its type
    // list, visible_objects[2] and solid_objects, and leaves inactive_objects last.
    if (objects.insert(p_o) == 0) {
        grid.addActive(p_o);
    } else {
        fail("SceneGraph::updateActive(): insert Object (%s) failed for objects!");
    }
    if (type_map[type_name].insert(p_o) == -1) {
        log.writeLog("SceneGraph::updateActive(): Error! insert Object (%s) failed for type map!", type);
        return -1;
    }
    if (p_o->isVisible()) {
        int altitude = p_o->getAltitude();
        if (!altitudeInRange(altitude) || visible_objects[altitude].insert(p_o) == -1) {
            fail("SceneGraph::updateActive(): insert Object (%s) failed for visible_objects!");
        }
    }
    if (p_o->isSolid()) {
        if (solid_objects.insert(p_o) == 0) {
            grid.addSolid(p_o);
        } else {
            fail("SceneGraph::updateActive(): insert object (%s) failed for solid_objects!");
        }
    }
    if (inactive_objects.remove(p_o) == -1) {
        fail("SceneGraph::updateActive(): remove object (%s) failed for inactive_objects!");
    }
    return result;
}

int SceneGraph::updateAltitude(Object *p_o, int new_altitude) {
    LogManager &log = LogManager::getInstance();
    if (!p_o) {
        log.writeLog("SceneGraph::updateAltitude(): Error! null object.");
        return -1;
    }
    // Inactive objects are in no visible set; activation files them at their altitude then.
    if (!p_o->isActive()) return 0;
    // This comes before the visibility test, so a hidden object is held to the range too. An
    // inactive one has already left with 0, and its altitude is checked when it wakes.
    if (!altitudeInRange(new_altitude)) {
        log.writeLog("SceneGraph::updateAltitude(): New altitude %d not in [%d,%d]!  No update.",
                     new_altitude, 0, MAX_ALTITUDE);
        return -1;
    }
    int old_altitude = p_o->getAltitude();
    if (!altitudeInRange(old_altitude)) {
        log.writeLog(
            "SceneGraph::updateAltitude(): Old altitude %d not in [%d,%d]! This is unxepected. No update.",
            old_altitude, 0, MAX_ALTITUDE);
        return -1;
    }
    if (!p_o->isVisible()) return 0;
    // After the game is over a miss here is passed over, and the object is still filed at its new
    // altitude.
    if (visible_objects[old_altitude].remove(p_o) == -1 && !quiet()) {
        log.writeLog("SceneGraph::updateAltitude(): remove from old altitude (%d) failed!", old_altitude);
        return -1;
    }
    if (visible_objects[new_altitude].insert(p_o) == -1) {
        log.writeLog("SceneGraph::updateAltitude()): insert visible object at altitude %d failed!",
                     new_altitude);
        return -1;
    }
    return 0;
}

int SceneGraph::updateSolidness(Object *p_o, int new_solidness) {
    LogManager &log = LogManager::getInstance();
    if (!p_o) {
        log.writeLog("SceneGraph::updateSolidness(): Error! null object.");
        return -1;
    }
    // HARD and SOFT differ for blocking too, so every change counts, not only entering or leaving.
    collision_version++;
    if (!p_o->isActive()) return 0;
    // isSolid gives the old state. From HARD to SOFT neither this branch nor the next applies: the
    // object stays in the solid set and only the version moves.
    if (p_o->isSolid() && new_solidness == SPECTRAL) {
        // Losing track of a solid object is reported but does not stop it turning spectral.
        if (solid_objects.remove(p_o) == 0) {
            grid.removeSolid(p_o);
        } else if (!quiet()) {
            log.writeLog("SceneGraph::updateSolidness(): unable to remove solid object (%s)",
                         p_o->getType().c_str());
        }
    }
    if (!p_o->isSolid() && (new_solidness == HARD || new_solidness == SOFT)) {
        if (solid_objects.insert(p_o) == -1) {
            if (quiet()) return 0;
            log.writeLog("SceneGraph::updateSolidness(): Error! unable to insert solid object");
            return -1;
        }
        grid.addSolid(p_o);
    }
    return 0;
}

int SceneGraph::updateVisible(Object *p_o, bool new_visible) {
    LogManager &log = LogManager::getInstance();
    if (!p_o) {
        log.writeLog("SceneGraph::updateVisible(): Error! null object.");
        return -1;
    }
    if (!p_o->isActive() || new_visible == p_o->isVisible()) return 0;
    int altitude = p_o->getAltitude();
    // Equal states returned above, so a visible object is being hidden here and a hidden one is
    // being shown below.
    if (p_o->isVisible()) {
        if (!altitudeInRange(altitude) || visible_objects[altitude].remove(p_o) == -1) {
            if (quiet()) return 0;
            log.writeLog("SceneGraph::updateVisible(): unable to remove visible object (%s)",
                         p_o->getType().c_str());
            return -1;
        }
        return 0;
    }
    if (!altitudeInRange(altitude) || visible_objects[altitude].insert(p_o) == -1) {
        if (quiet()) return 0;
        log.writeLog("SceneGraph::updateVisible(): unable to add visible object (%s)",
                     p_o->getType().c_str());
        return -1;
    }
    return 0;
}

int SceneGraph::updateType(Object *p_o, std::string new_type) {
    LogManager &log = LogManager::getInstance();
    if (!p_o) {
        log.writeLog("SceneGraph::updateType(): Error! null object.");
        return -1;
    }
    // Inactive objects are in no type list; activation files them under the type they have then.
    if (!p_o->isActive()) return 0;
    std::string old_type = p_o->getType();
    // A miss stops the change before the insertion, so the object cannot end up listed under two
    // types.
    if (type_map[old_type].remove(p_o) == -1) {
        log.writeLog("SceneGraph::updateType(): Error! Unable to remove Object (%d) type %s", p_o->getId(),
                     old_type.c_str());
        return -1;
    }
    if (type_map[new_type].insert(p_o) == -1) {
        log.writeLog("SceneGraph::updateType(): Error! Unable to insert Object (%d) type %s", p_o->getId(),
                     old_type.c_str());
        return -1;
    }
    return 0;
}

int SceneGraph::updatePosition(Object *p_o, Vector new_position) {
    if (!p_o || !p_o->isActive()) return 0;
    if (p_o->isSolid()) collision_version++;
    // The object still reports its old position, so the box is worked out from new_position.
    // Inactive objects returned above because the grid does not hold them; waking adds them.
    grid.refile(p_o, getWorldBox(p_o, new_position));
    return 0;
}

int SceneGraph::updateBox(Object *p_o, Box new_box) {
    if (!p_o || !p_o->isActive()) return 0;
    if (p_o->isSolid()) collision_version++;
    // new_box is relative to the object, while the grid files world boxes: a corner at (-1, -1) on
    // an object at (10, 5) becomes (9, 4). getWorldBox(p_o) would still use the old box.
    new_box.setCorner(new_box.getCorner() + p_o->getPosition());
    grid.refile(p_o, new_box);
    return 0;
}

}  // namespace zk
