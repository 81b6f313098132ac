#include "SpatialGrid.h"

#include "Geometry.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"

#include <algorithm>  // std::sort, std::min, std::max
#include <cmath>      // std::floor, std::isfinite, std::fabs

namespace zk {

namespace {

// Beyond this distance from the origin the grid does not file or search: cell arithmetic stays
// exact and rounding in the circle and segment tests stays far below ROUNDING_MARGIN.
const float MAX_INDEXED_COORD = 100000;
// A box covering more cells than this is cheaper to check on every query than to file.
const long MAX_CELLS_PER_OBJECT = 64;
// A query covering more cells than this (and than there are objects) is cheaper as a full scan.
const long MIN_CELL_BUDGET = 64;

}  // namespace

std::size_t SpatialGrid::KeyHash::operator()(std::uint64_t key) const {
    // Neighbouring cells differ in few bits; mix them so they spread over the buckets.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

SpatialGrid::SpatialGrid() : next_order(1), query_stamp(0), stale(false) {}

void SpatialGrid::clear() {
    records.clear();
    cells.clear();
    everywhere.clear();
    stale = false;
}

std::uint64_t SpatialGrid::key(int cx, int cy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
           static_cast<std::uint32_t>(cy);
}

// The closed spans of area grown by margin. Boxes with negative extents span from corner + extent to
// corner, as far as the exact tests are concerned; the far edge is summed in float as they sum it.
SpatialGrid::Spans SpatialGrid::spansOf(Box area, float margin) {
    float ax = area.getCorner().getX(), ay = area.getCorner().getY();
    float bx = ax + area.getHorizontal(), by = ay + area.getVertical();
    return Spans{std::min(ax, bx) - margin, std::min(ay, by) - margin, std::max(ax, bx) + margin,
                 std::max(ay, by) + margin};
}

// The cells that the spans cover; false when they are not finite or out of the indexed range.
bool SpatialGrid::cellRange(const Spans &spans, int &x0, int &y0, int &x1, int &y1) {
    for (float v : {spans.lo_x, spans.hi_x, spans.lo_y, spans.hi_y}) {
        if (!std::isfinite(v) || std::fabs(v) > MAX_INDEXED_COORD) return false;
    }
    x0 = static_cast<int>(std::floor(spans.lo_x / CELL_SIZE));
    x1 = static_cast<int>(std::floor(spans.hi_x / CELL_SIZE));
    y0 = static_cast<int>(std::floor(spans.lo_y / CELL_SIZE));
    y1 = static_cast<int>(std::floor(spans.hi_y / CELL_SIZE));
    return true;
}

void SpatialGrid::file(Record &record, Box world_box) {
    Spans spans = spansOf(world_box, 0);
    record.lo_x = spans.lo_x;
    record.lo_y = spans.lo_y;
    record.hi_x = spans.hi_x;
    record.hi_y = spans.hi_y;
    int x0, y0, x1, y1;
    bool in_range = cellRange(spans, x0, y0, x1, y1);
    if (!in_range || static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > MAX_CELLS_PER_OBJECT) {
        record.everywhere = true;
        everywhere.push_back(&record);
        return;
    }
    record.everywhere = false;
    record.x0 = x0;
    record.y0 = y0;
    record.x1 = x1;
    record.y1 = y1;
    for (int cx = x0; cx <= x1; cx++) {
        for (int cy = y0; cy <= y1; cy++) cells[key(cx, cy)].push_back(&record);
    }
}

void SpatialGrid::unfile(Record &record) {
    auto drop = [&record](std::vector<Record *> &list) {
        for (std::size_t i = 0; i < list.size(); i++) {
            if (list[i] == &record) {
                // Order inside a cell does not matter: results are sorted by set order.
                list[i] = list.back();
                list.pop_back();
                return;
            }
        }
    };
    if (record.everywhere) {
        drop(everywhere);
        return;
    }
    for (int cx = record.x0; cx <= record.x1; cx++) {
        for (int cy = record.y0; cy <= record.y1; cy++) {
            auto cell = cells.find(key(cx, cy));
            if (cell == cells.end()) continue;
            drop(cell->second);
            // Objects roam: an empty cell left behind would only grow the table.
            if (cell->second.empty()) cells.erase(cell);
        }
    }
}

SpatialGrid::Record *SpatialGrid::find(const Object *p_o) {
    auto it = records.find(p_o);
    return it == records.end() ? nullptr : &it->second;
}

void SpatialGrid::addActive(Object *p_o) {
    if (stale) return;
    if (find(p_o)) {
        stale = true;
        return;
    }
    Record &record = records[p_o];
    record.p_o = p_o;
    record.active_order = next_order++;
    file(record, getWorldBox(p_o));
}

void SpatialGrid::removeActive(const Object *p_o) {
    if (stale) return;
    Record *p_record = find(p_o);
    if (!p_record || p_record->solid) {
        stale = true;
        return;
    }
    unfile(*p_record);
    records.erase(p_o);
}

void SpatialGrid::addSolid(const Object *p_o) {
    if (stale) return;
    Record *p_record = find(p_o);
    if (!p_record || p_record->solid) {
        stale = true;
        return;
    }
    p_record->solid = true;
    p_record->solid_order = next_order++;
}

void SpatialGrid::removeSolid(const Object *p_o) {
    if (stale) return;
    Record *p_record = find(p_o);
    if (!p_record || !p_record->solid) {
        stale = true;
        return;
    }
    p_record->solid = false;
}

void SpatialGrid::refile(const Object *p_o, Box world_box) {
    if (stale) return;
    Record *p_record = find(p_o);
    if (!p_record) return;
    // Most moves stay within the same cells.
    Spans spans = spansOf(world_box, 0);
    int x0, y0, x1, y1;
    if (!p_record->everywhere && cellRange(spans, x0, y0, x1, y1) && x0 == p_record->x0 &&
        y0 == p_record->y0 && x1 == p_record->x1 && y1 == p_record->y1) {
        p_record->lo_x = spans.lo_x;
        p_record->lo_y = spans.lo_y;
        p_record->hi_x = spans.hi_x;
        p_record->hi_y = spans.hi_y;
        return;
    }
    unfile(*p_record);
    file(*p_record, world_box);
}

bool SpatialGrid::isStale() const { return stale; }

void SpatialGrid::rebuild(const ObjectList &active, const ObjectList &solid) {
    clear();
    ObjectListIterator li(&active);
    for (li.first(); !li.isDone() && !stale; li.next()) addActive(li.currentObject());
    li.setList(&solid);
    for (li.first(); !li.isDone() && !stale; li.next()) addSolid(li.currentObject());
}

bool SpatialGrid::candidates(Box area, float margin, bool solid_only, std::vector<Object *> &found) const {
    found.clear();
    if (stale) return false;
    Spans spans = spansOf(area, margin);
    int x0, y0, x1, y1;
    if (!cellRange(spans, x0, y0, x1, y1)) return false;
    long cell_count = static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1);
    if (cell_count > std::max<long>(MIN_CELL_BUDGET, static_cast<long>(records.size()))) return false;

    // An object filed under several cells is taken once.
    query_stamp++;
    scratch.clear();
    auto take = [&](Record *p_record) {
        if (p_record->seen == query_stamp) return;
        p_record->seen = query_stamp;
        if (solid_only && !p_record->solid) return;
        // Whatever the exact test finds shares a point with the area's spans (NaN spans never do,
        // but only objects filed everywhere can have them, and those are kept).
        if (!p_record->everywhere && (p_record->hi_x < spans.lo_x || spans.hi_x < p_record->lo_x ||
                                      p_record->hi_y < spans.lo_y || spans.hi_y < p_record->lo_y)) {
            return;
        }
        scratch.push_back(p_record);
    };
    for (int cx = x0; cx <= x1; cx++) {
        for (int cy = y0; cy <= y1; cy++) {
            auto cell = cells.find(key(cx, cy));
            if (cell == cells.end()) continue;
            for (Record *p_record : cell->second) take(p_record);
        }
    }
    for (Record *p_record : everywhere) take(p_record);

    if (solid_only) {
        std::sort(scratch.begin(), scratch.end(),
                  [](const Record *a, const Record *b) { return a->solid_order < b->solid_order; });
    } else {
        std::sort(scratch.begin(), scratch.end(),
                  [](const Record *a, const Record *b) { return a->active_order < b->active_order; });
    }
    for (Record *p_record : scratch) found.push_back(p_record->p_o);
    return true;
}

std::size_t SpatialGrid::getCount() const { return records.size(); }

}  // namespace zk
