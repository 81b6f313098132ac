#include "Fov.h"

#include "LineIterator.h"
#include "LogManager.h"

#include <algorithm>  // std::max
#include <cmath>      // std::floor, std::ceil

namespace zk {

namespace {

// A slope as the fraction it is, made into a floating-point number only where it is compared.
struct Slope {
    long long num;
    long long den;
};

// One quarter of the view, scanned row by row outwards: the origin's column is col 0, rows grow
// away from it. Transforms (depth, col) into map cells. Columns run the way that, with the
// rounding of each row's ends below, gives the cells libtcod's symmetric shadowcasting gives (ties
// on a cone's edge fall the same way), so games can move between the two without surprises.
struct Quadrant {
    int dir;  // 0 north, 1 east, 2 south, 3 west
    int ox, oy;
    void cell(int depth, int col, int &x, int &y) const {
        switch (dir) {
            case 0: x = ox + col; y = oy - depth; break;
            case 1: x = ox + depth; y = oy - col; break;
            case 2: x = ox - col; y = oy + depth; break;
            default: x = ox - depth; y = oy + col; break;
        }
    }
};

class SymmetricShadowcast {
  public:
    SymmetricShadowcast(GridMap &map, int radius, bool light_walls)
        : map(map), radius(radius), light_walls(light_walls) {}

    void run(int ox, int oy) {
        if (light_walls || map.isTransparent(ox, oy)) map.setVisible(ox, oy, true);
        for (int dir = 0; dir < 4; dir++) {
            quadrant = Quadrant{dir, ox, oy};
            scan(1, Slope{-1, 1}, Slope{1, 1});
        }
    }

  private:
    // depth * slope rounded to the nearest column. A row's first column rounds a tie towards the
    // origin's column, its last away from it, so a cell whose corner just touches a cone's edge is
    // in the row at one end and not at the other. The arithmetic is libtcod's (doubles here, floats
    // in the symmetry test below), so the cells seen agree with it to the last tie.
    static long long nearestColumn(long long depth, Slope s, bool ties_away) {
        double x = static_cast<double>(depth) * (static_cast<double>(s.num) / static_cast<double>(s.den));
        bool up = (x >= 0) == ties_away;
        return static_cast<long long>(up ? std::floor(x + 0.5) : std::ceil(x - 0.5));
    }

    // -1 off the map (nothing there to see or to cast from), 0 floor, 1 wall.
    int kind(int depth, long long col, int &x, int &y) const {
        quadrant.cell(depth, static_cast<int>(col), x, y);
        if (!map.contains(x, y)) return -1;
        return map.isTransparent(x, y) ? 0 : 1;
    }

    bool inRadius(int depth, long long col) const {
        if (radius <= 0) return true;
        return static_cast<long long>(depth) * depth + col * col < static_cast<long long>(radius) * radius;
    }

    void scan(int depth, Slope start, Slope end) {
        // Rows are scanned one after the other, each from what the row before left open.
        while (true) {
            if (radius > 0 && depth > radius) return;
            long long min_col = nearestColumn(depth, start, false);
            long long max_col = nearestColumn(depth, end, true);
            int prev = -2;  // nothing yet
            bool any_on_map = false;
            for (long long col = min_col; col <= max_col; col++) {
                int x, y;
                int k = kind(depth, col, x, y);
                if (k >= 0) any_on_map = true;
                if (k == 1 && inRadius(depth, col) && light_walls) map.setVisible(x, y, true);
                if (k == 0 && isSymmetric(depth, col, start, end) && inRadius(depth, col)) map.setVisible(x, y, true);
                if (prev == 1 && k == 0) start = Slope{2 * col - 1, 2LL * depth};
                if (prev == 0 && k == 1) scan(depth + 1, start, Slope{2 * col - 1, 2LL * depth});
                if (k >= 0) prev = k;
            }
            if (prev != 0 || !any_on_map) return;
            depth++;
        }
    }

    void revealTouchingWall(int depth, long long col, Slope edge, bool low_side) {
        int x, y;
        if (kind(depth, col, x, y) != 1 || !inRadius(depth, col)) return;
        // The wall's far corner lies on the edge exactly: 2 * col +- 1 over 2 * depth equals it.
        long long corner = low_side ? 2 * col + 1 : 2 * col - 1;
        if (corner * edge.den == static_cast<long long>(2) * depth * edge.num) map.setVisible(x, y, true);
    }

    static bool isSymmetric(int depth, long long col, Slope start, Slope end) {
        float low = static_cast<float>(start.num) / static_cast<float>(start.den);
        float high = static_cast<float>(end.num) / static_cast<float>(end.den);
        float column = static_cast<float>(col);
        return column >= static_cast<float>(depth) * low && column <= static_cast<float>(depth) * high;
    }

    GridMap &map;
    int radius;
    bool light_walls;
    Quadrant quadrant{0, 0, 0};
};

// Casts a ray to every cell of the square's edge around the origin; a ray stops at the first cell
// that is not transparent (lit when walls are) or at the radius.
void raycast(GridMap &map, int ox, int oy, int radius, bool light_walls) {
    map.setVisible(ox, oy, true);
    int reach = radius > 0 ? radius : std::max(map.getWidth(), map.getHeight());
    long long r2 = static_cast<long long>(radius) * radius;
    auto cast = [&](int tx, int ty) {
        LineIterator line(ox, oy, tx, ty);
        int x, y;
        line.next(x, y);  // the origin
        while (line.next(x, y)) {
            if (!map.contains(x, y)) return;
            long long dx = x - ox, dy = y - oy;
            if (radius > 0 && dx * dx + dy * dy > r2) return;
            if (!map.isTransparent(x, y)) {
                if (light_walls) map.setVisible(x, y, true);
                return;
            }
            map.setVisible(x, y, true);
        }
    };
    for (int i = -reach; i <= reach; i++) {
        cast(ox + i, oy - reach);
        cast(ox + i, oy + reach);
        cast(ox - reach, oy + i);
        cast(ox + reach, oy + i);
    }
}

}  // namespace

void computeFov(GridMap &map, int x, int y, int radius, bool light_walls, FovAlgorithm algorithm) {
    map.clearVisible();
    if (!map.contains(x, y)) {
        LogManager::getInstance().writeLog("computeFov(): Warning! origin (%d, %d) is outside the %d x %d map", x, y,
                                           map.getWidth(), map.getHeight());
        return;
    }
    if (radius < 0) radius = 0;
    // Every cell of the map lies within its width plus its height of the origin: a larger radius
    // sees all of it, at the cost of the map's size rather than of the number.
    if (static_cast<long long>(radius) >= static_cast<long long>(map.getWidth()) + map.getHeight()) radius = 0;
    switch (algorithm) {
        case FovAlgorithm::RAYCAST:
            raycast(map, x, y, radius, light_walls);
            break;
        default:
            SymmetricShadowcast(map, radius, light_walls).run(x, y);
            break;
    }
}

}  // namespace zk
