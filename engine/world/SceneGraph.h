#pragma once

#include "Box.h"
#include "Object.h"
#include "ObjectList.h"
#include "SpatialGrid.h"
#include "Vector.h"

#include <cstdint>  // std::uint64_t
#include <map>
#include <string>
#include <vector>

namespace zk {

// Sorts the world's objects into the sets the world manager walks every step: active, solid,
// visible per altitude, inactive, and active by type. Owns no objects. Every set keeps the order
// in which objects entered it; an object that leaves and re-enters goes to the end.
class SceneGraph {
  public:
    SceneGraph();
    ~SceneGraph();

    // Empties the type map and logs the organisation in use. Returns 0.
    int startUp();
    // Empties the type map.
    void shutDown();

    // Files a new object in every set its flags call for. Returns 0, or -1 (with a log line) when an
    // insertion fails or a visible object's altitude is out of range.
    int insertObject(Object *p_o);
    // Takes an object out of every set its flags say it is in. Returns 0, or -1 (with a log line)
    // when it was missing from any of them.
    int removeObject(Object *p_o);

    // Copies of the sets; callers may keep and change them.
    ObjectList activeObjects() const;
    ObjectList inactiveObjects() const;
    ObjectList solidObjects() const;
    // The active, visible objects at one altitude; an empty list and a warning when the altitude is
    // outside 0..MAX_ALTITUDE.
    ObjectList visibleObjects(int altitude) const;
    // The active objects of a type; an unknown type gets an empty entry and an empty list.
    ObjectList objectsOfType(std::string type);

    // The active solid objects other than p_o that p_o's box would touch at where, in set order.
    ObjectList getCollisions(const Object *p_o, Vector where) const;
    // The active objects whose world boxes may meet area grown by margin on every side, in set order:
    // every one that does, and with the spatial index usually few others. Callers apply the exact test.
    ObjectList activeObjectsNear(Box area, float margin) const;
    // Fills found with the solid objects whose world boxes may meet area grown by margin on every
    // side: every one that does, in solid set order, and with the spatial index usually few others.
    void solidObjectsNear(Box area, float margin, std::vector<Object *> &found) const;
    // A count that changes whenever a solid object enters, leaves, moves or is resized, or any
    // object's solidness changes: while it stays the same, every collision query answers the same.
    std::uint64_t getCollisionVersion() const;

    // Whether queries use the spatial index (on by default). Results are the same either way.
    void setSpatialIndex(bool on);
    bool getSpatialIndex() const;

    // Called by the Object setters before the attribute changes, while the object still shows its
    // old value. Each returns 0, or -1 (object refiled as far as it went) on failure.
    int updateActive(Object *p_o, bool new_active);
    int updateAltitude(Object *p_o, int new_altitude);
    int updateSolidness(Object *p_o, int new_solidness);
    int updateVisible(Object *p_o, bool new_visible);
    int updateType(Object *p_o, std::string new_type);
    // Called before every change of position. Returns 0.
    int updatePosition(Object *p_o, Vector new_position);
    // Called before a box change that does not refile the object in the sets. Returns 0.
    int updateBox(Object *p_o, Box new_box);

  private:
    SceneGraph(const SceneGraph &) = delete;
    SceneGraph &operator=(const SceneGraph &) = delete;

    bool quiet() const;
    static bool altitudeInRange(int altitude);
    // The grid's candidates for area, or false when the whole set must be scanned.
    bool narrow(Box area, float margin, bool solid_only) const;

    ObjectList objects;
    ObjectList solid_objects;
    ObjectList visible_objects[MAX_ALTITUDE + 1];
    ObjectList inactive_objects;
    std::map<std::string, ObjectList> type_map;

    // Mirrors objects and solid_objects for the spatial queries; rebuilt from them when out of step.
    mutable SpatialGrid grid;
    mutable std::vector<Object *> nearby;
    bool use_index;
    std::uint64_t collision_version;
};

}  // namespace zk
