#include "BlockedCells.h"

#include "Geometry.h"
#include "Object.h"
#include "WorldManager.h"

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::ceil, std::floor, std::fabs, std::isfinite

namespace zk {

namespace {

// Beyond this magnitude the float sums of the exact test drift too far for a tight cell range to be
// trusted; every cell of the rectangle is then tested.
const double MAX_TRUSTED_COORD = 1e6;
// Room around the query area for the float rounding of the boxes inside it, in world cells.
const float AREA_MARGIN = 0.05f;

struct Span {
    double lo;
    double hi;
};

Span spanOf(float corner, float extent) {
    double far = static_cast<double>(corner) + extent;
    return Span{std::min<double>(corner, far), std::max<double>(corner, far)};
}

// The cells c in [first, last] for which an object spanning mover + c may share a point with
// obstacle, widened by the rounding the exact test's float sums can make. False when none can.
bool cellRange(Span mover, Span obstacle, int first, int last, int &from, int &to) {
    double magnitude = std::max(std::fabs(static_cast<double>(first)), std::fabs(static_cast<double>(last)));
    bool trusted = true;
    for (double v : {mover.lo, mover.hi, obstacle.lo, obstacle.hi}) {
        // A NaN fails this too, so it never slips through a comparison.
        if (!(std::fabs(v) <= MAX_TRUSTED_COORD)) trusted = false;
        magnitude = std::max(magnitude, std::fabs(v));
    }
    if (!trusted || magnitude > MAX_TRUSTED_COORD) {
        from = first;
        to = last;
        return true;
    }
    double slack = 1e-3 + magnitude * 1e-6;
    double lo = std::ceil(obstacle.lo - mover.hi - slack);
    double hi = std::floor(obstacle.hi - mover.lo + slack);
    from = static_cast<int>(std::max<double>(lo, first));
    to = static_cast<int>(std::min<double>(hi, last));
    return from <= to;
}

}  // namespace

void BlockedCells::fill(const Object *p_o, const coord_struct *p_goal, int x0, int y0, int width, int height,
                        std::uint64_t bits[MAX_SIDE * MAX_SIDE / 64]) {
    for (int i = 0; i < MAX_SIDE * MAX_SIDE / 64; i++) bits[i] = 0;
    width = std::min(width, MAX_SIDE);
    height = std::min(height, MAX_SIDE);
    if (!p_o || width <= 0 || height <= 0) return;

    Box box = p_o->getBox();
    Span mover_x = spanOf(box.getCorner().getX(), box.getHorizontal());
    Span mover_y = spanOf(box.getCorner().getY(), box.getVertical());
    // Every box the object would have in the rectangle, in one area; the margin covers rounding.
    Box area(Vector(static_cast<float>(x0 + mover_x.lo), static_cast<float>(y0 + mover_y.lo)),
             static_cast<float>(width - 1 + mover_x.hi - mover_x.lo),
             static_cast<float>(height - 1 + mover_y.hi - mover_y.lo));
    WorldManager::getInstance().getSceneGraph().solidObjectsNear(area, AREA_MARGIN, nearby);

    const Vector goal_position =
        p_goal ? Vector(static_cast<float>(p_goal->x), static_cast<float>(p_goal->y)) : Vector();
    std::uint64_t decided[MAX_SIDE * MAX_SIDE / 64] = {};
    int undecided = width * height;
    // In solid set order, each cell is settled by the first HARD object it meets; later ones are
    // hidden behind it, as they are in the cell-by-cell test.
    for (Object *p_other : nearby) {
        if (undecided == 0) break;
        if (p_other == p_o || p_other->getSolidness() != HARD) continue;
        Box obstacle = getWorldBox(p_other);
        int from_x, to_x, from_y, to_y;
        if (!cellRange(mover_x, spanOf(obstacle.getCorner().getX(), obstacle.getHorizontal()), x0,
                       x0 + width - 1, from_x, to_x) ||
            !cellRange(mover_y, spanOf(obstacle.getCorner().getY(), obstacle.getVertical()), y0,
                       y0 + height - 1, from_y, to_y)) {
            continue;
        }
        const bool holds_goal = p_goal && boxContainsPosition(obstacle, goal_position);
        for (int y = from_y; y <= to_y; y++) {
            for (int x = from_x; x <= to_x; x++) {
                int bit = (y - y0) * MAX_SIDE + (x - x0);
                std::uint64_t mask = std::uint64_t(1) << (bit & 63);
                if (decided[bit >> 6] & mask) continue;
                Vector where(static_cast<float>(x), static_cast<float>(y));
                if (!boxIntersectsBox(getWorldBox(p_o, where), obstacle)) continue;
                decided[bit >> 6] |= mask;
                if (!holds_goal) bits[bit >> 6] |= mask;
                undecided--;
            }
        }
    }
}

bool BlockedCells::goalReach(const Object *p_o, coord_struct goal, int columns, int rows, int &from_x,
                             int &from_y, int &to_x, int &to_y) {
    if (!p_o || columns <= 0 || rows <= 0) return false;
    const Vector goal_position(static_cast<float>(goal.x), static_cast<float>(goal.y));
    WorldManager::getInstance().getSceneGraph().solidObjectsNear(Box(goal_position, 0, 0), AREA_MARGIN,
                                                                 nearby);
    Box box = p_o->getBox();
    Span mover_x = spanOf(box.getCorner().getX(), box.getHorizontal());
    Span mover_y = spanOf(box.getCorner().getY(), box.getVertical());
    bool any = false;
    for (Object *p_other : nearby) {
        if (p_other == p_o || p_other->getSolidness() != HARD) continue;
        Box obstacle = getWorldBox(p_other);
        if (!boxContainsPosition(obstacle, goal_position)) continue;
        int fx, tx, fy, ty;
        if (!cellRange(mover_x, spanOf(obstacle.getCorner().getX(), obstacle.getHorizontal()), 0, columns - 1,
                       fx, tx) ||
            !cellRange(mover_y, spanOf(obstacle.getCorner().getY(), obstacle.getVertical()), 0, rows - 1, fy,
                       ty)) {
            continue;
        }
        if (!any) {
            from_x = fx, to_x = tx, from_y = fy, to_y = ty;
            any = true;
            continue;
        }
        from_x = std::min(from_x, fx), to_x = std::max(to_x, tx);
        from_y = std::min(from_y, fy), to_y = std::max(to_y, ty);
    }
    return any;
}

}  // namespace zk
