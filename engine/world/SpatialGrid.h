#pragma once

#include "Box.h"

#include <cstddef>  // std::size_t
#include <cstdint>  // std::uint64_t
#include <unordered_map>
#include <vector>

namespace zk {

class Object;
class ObjectList;

// A uniform grid of square cells that files every active object under the cells its world box
// covers, so that collision and area queries look only at nearby objects. It mirrors the scene
// graph's active and solid sets, order included, so a narrowed search yields its objects in exactly
// the order a scan of the whole set would. Whenever it cannot answer exactly (an area too large or
// out of range, or a mirror out of step with the sets) it says so and the caller scans the set.
class SpatialGrid {
  public:
    // Side of one grid cell, in world cells.
    static constexpr float CELL_SIZE = 4;
    // Slack around circle and segment queries, in world cells, that covers float rounding in their
    // exact tests.
    static constexpr float ROUNDING_MARGIN = 1;

    SpatialGrid();
    SpatialGrid(const SpatialGrid &) = delete;
    SpatialGrid &operator=(const SpatialGrid &) = delete;

    // Forgets every object.
    void clear();

    // p_o was appended to the active set.
    void addActive(Object *p_o);
    // p_o left the active set; it must have left the solid set first.
    void removeActive(const Object *p_o);
    // p_o, already active, was appended to the solid set.
    void addSolid(const Object *p_o);
    // p_o left the solid set.
    void removeSolid(const Object *p_o);
    // p_o's world box is about to become world_box. Objects that are not active are ignored.
    void refile(const Object *p_o, Box world_box);

    // Whether the mirror is out of step with the sets and must be rebuilt before it answers.
    bool isStale() const;
    // Mirrors the sets afresh, in their order. The grid stays stale when they hold an object twice
    // or a solid object that is not active.
    void rebuild(const ObjectList &active, const ObjectList &solid);

    // Fills candidates with the active (or, with solid_only, the solid) objects whose world boxes may
    // meet area grown by margin on every side: every one that does, in set order. Returns false,
    // leaving candidates empty, when the caller must scan the whole set instead.
    bool candidates(Box area, float margin, bool solid_only, std::vector<Object *> &found) const;

    // Number of active objects filed.
    std::size_t getCount() const;

  private:
    struct Record {
        Object *p_o = nullptr;
        std::uint64_t active_order = 0;
        std::uint64_t solid_order = 0;
        bool solid = false;
        // Filed in the list searched by every query instead of in cells: huge, far or not finite.
        bool everywhere = false;
        // The cells covered, and the closed spans of the world box, to weed out far objects without
        // touching them.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float lo_x = 0, lo_y = 0, hi_x = 0, hi_y = 0;
        std::uint64_t seen = 0;
    };
    struct Spans {
        float lo_x, lo_y, hi_x, hi_y;
    };
    struct KeyHash {
        std::size_t operator()(std::uint64_t key) const;
    };

    static Spans spansOf(Box area, float margin);
    static bool cellRange(const Spans &spans, int &x0, int &y0, int &x1, int &y1);
    static std::uint64_t key(int cx, int cy);
    void file(Record &record, Box world_box);
    void unfile(Record &record);
    Record *find(const Object *p_o);

    std::unordered_map<const Object *, Record> records;
    std::unordered_map<std::uint64_t, std::vector<Record *>, KeyHash> cells;
    std::vector<Record *> everywhere;
    std::uint64_t next_order;
    mutable std::uint64_t query_stamp;
    mutable std::vector<Record *> scratch;
    bool stale;
};

}  // namespace zk
