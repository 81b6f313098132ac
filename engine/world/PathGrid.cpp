#include "PathGrid.h"

#include "BlockingCache.h"
#include "LogManager.h"
#include "PathManager.h"

#include <algorithm>  // std::min, std::max
#include <cstring>    // std::memset
#include <new>        // std::nothrow

namespace zk {

namespace {

// What a block costs beyond itself: the table entry that finds it.
const std::size_t BLOCK_OVERHEAD = 64;
// Blocks in the largest slab: 16 keep a slab (about 66 kB) below the size the allocator maps afresh
// from the system for every request.
const std::size_t MAX_SLAB_BLOCKS = 16;
// No block key is ever this: both halves would be the largest unsigned values.
const std::uint64_t NO_KEY = ~std::uint64_t(0);
// The most blocks a grid may have for its blocks to be found through a table of them all: 128 kB of
// pointers at most, whatever the world's size.
const long long MAX_DIRECTORY_BLOCKS = 1 << 14;
// Full slabs kept between searches: about 4 MB.
const std::size_t MAX_SPARE_SLABS = 64;

}  // namespace

PathGrid::PathGrid()
    : p_object(nullptr),
      goal{0, 0},
      columns(0),
      rows(0),
      block_columns(0),
      use_directory(false),
      block_count(0),
      slab_used(0),
      slab_size(0),
      last_key(NO_KEY),
      p_last_block(nullptr),
      epoch(1),
      bytes(0),
      goal_reach_known(false),
      goal_reaches(false),
      reach_from_x(0),
      reach_from_y(0),
      reach_to_x(0),
      reach_to_y(0) {}

PathGrid::~PathGrid() { release(); }

void PathGrid::setUp(const Object *p_o, coord_struct new_goal, int new_columns, int new_rows) {
    release();
    p_object = p_o;
    goal = new_goal;
    columns = std::max(0, new_columns);
    rows = std::max(0, new_rows);
    long long across = (static_cast<long long>(columns) + BLOCK_SIDE - 1) / BLOCK_SIDE;
    long long down = (static_cast<long long>(rows) + BLOCK_SIDE - 1) / BLOCK_SIDE;
    block_columns = static_cast<int>(across);
    use_directory = across * down <= MAX_DIRECTORY_BLOCKS;
    forgetBlocking();
}

std::uint64_t PathGrid::keyOf(int x, int y) {
    // Cells of the grid are never negative, so the block coordinates fit 32 bits each.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x / BLOCK_SIDE)) << 32) |
           static_cast<std::uint32_t>(y / BLOCK_SIDE);
}

PathGrid::Block *PathGrid::findBlock(int x, int y) const {
    if (use_directory) {
        if (directory.empty()) return nullptr;
        return directory[static_cast<std::size_t>(y / BLOCK_SIDE) * block_columns + x / BLOCK_SIDE];
    }
    std::uint64_t key = keyOf(x, y);
    if (key == last_key) return p_last_block;
    auto it = blocks.find(key);
    if (it == blocks.end()) return nullptr;
    last_key = key;
    p_last_block = it->second;
    return p_last_block;
}

bool PathGrid::makeDirectory() {
    std::size_t size = static_cast<std::size_t>(block_columns) * ((rows + BLOCK_SIDE - 1) / BLOCK_SIDE);
    if (!reserve(size * sizeof(Block *))) return false;
    directory.assign(size, nullptr);
    return true;
}

PathGrid::Block *PathGrid::makeBlock(int x, int y) {
    if (use_directory && directory.empty() && !makeDirectory()) return nullptr;
    if (slab_used == slab_size) {
        // Slabs grow with the search: a short search takes one block, a long one sixteen at a time.
        std::size_t size = std::min(MAX_SLAB_BLOCKS, std::max<std::size_t>(1, block_count));
        if (!reserve(size * (sizeof(Block) + BLOCK_OVERHEAD))) {
            if (size == 1 || !reserve(sizeof(Block) + BLOCK_OVERHEAD)) return nullptr;
            size = 1;
        }
        std::unique_ptr<Block[]> slab;
        if (size == MAX_SLAB_BLOCKS && !spareSlabs().empty()) {
            slab = std::move(spareSlabs().back());
            spareSlabs().pop_back();
        } else {
            slab.reset(new (std::nothrow) Block[size]);
        }
        if (!slab) {
            LogManager::getInstance().writeLog(
                "PathGrid::node(): Error! Unable to allocate a block of nodes.");
            return nullptr;
        }
        slabs.push_back(std::move(slab));
        slab_sizes.push_back(size);
        slab_used = 0;
        slab_size = size;
    }
    Block *p_block = &slabs.back()[slab_used++];
    // An unreached node is all zeros: not open, not closed, no parent (its g is read only once open).
    std::memset(p_block->nodes, 0, sizeof p_block->nodes);
    p_block->epoch = 0;
    block_count++;
    if (use_directory) {
        directory[static_cast<std::size_t>(y / BLOCK_SIDE) * block_columns + x / BLOCK_SIDE] = p_block;
    } else {
        std::uint64_t key = keyOf(x, y);
        blocks.emplace(key, p_block);
        last_key = key;
        p_last_block = p_block;
    }
    return p_block;
}

std::vector<std::unique_ptr<PathGrid::Block[]>> &PathGrid::spareSlabs() {
    // Never destroyed: a search released while the program ends may still hand its slabs back.
    static auto *p_kept = new std::vector<std::unique_ptr<Block[]>>;
    return *p_kept;
}

PathNode *PathGrid::find(coord_struct c) const {
    Block *p_block = findBlock(c.x, c.y);
    if (!p_block) return nullptr;
    return &p_block->nodes[(c.y % BLOCK_SIDE) * BLOCK_SIDE + c.x % BLOCK_SIDE];
}

PathNode *PathGrid::node(coord_struct c) {
    Block *p_block = findBlock(c.x, c.y);
    if (!p_block) p_block = makeBlock(c.x, c.y);
    if (!p_block) return nullptr;
    return &p_block->nodes[(c.y % BLOCK_SIDE) * BLOCK_SIDE + c.x % BLOCK_SIDE];
}

int PathGrid::blocked(int x, int y) {
    Block *p_block = findBlock(x, y);
    if (!p_block) p_block = makeBlock(x, y);
    if (!p_block) return -1;
    fillBlocking(*p_block, x, y);
    int bit = (y % BLOCK_SIDE) * BLOCK_SIDE + x % BLOCK_SIDE;
    return static_cast<int>((p_block->blocked[bit >> 6] >> (bit & 63)) & 1);
}

void PathGrid::findGoalReach() {
    goal_reaches = blocked_cells.goalReach(p_object, goal, columns, rows, reach_from_x, reach_from_y,
                                           reach_to_x, reach_to_y);
    goal_reach_known = true;
}

void PathGrid::fillBlocking(Block &block, int x, int y) {
    if (block.epoch == epoch) return;
    if (!goal_reach_known) findGoalReach();
    int x0 = x - x % BLOCK_SIDE, y0 = y - y % BLOCK_SIDE;
    bool near_goal = goal_reaches && x0 <= reach_to_x && x0 + BLOCK_SIDE - 1 >= reach_from_x &&
                     y0 <= reach_to_y && y0 + BLOCK_SIDE - 1 >= reach_from_y;
    // An object that holds the goal blocks only where it is not the first in the way: that depends
    // on this search's goal, so those blocks are never shared.
    if (near_goal || !p_object) {
        blocked_cells.fill(p_object, &goal, x0, y0, columns - x0, rows - y0, block.blocked);
    } else {
        PathManager::getInstance().getBlockingCache().copy(p_object, x0, y0, block.blocked);
    }
    block.epoch = epoch;
}

bool PathGrid::around(coord_struct c, int max_x, int max_y, PathNode *nodes[9], unsigned &blocked_mask) {
    blocked_mask = 0;
    const int lx = c.x % BLOCK_SIDE, ly = c.y % BLOCK_SIDE;
    // Most cells lie inside their block with every neighbour in the grid: one block serves all nine.
    if (lx > 0 && ly > 0 && lx < BLOCK_SIDE - 1 && ly < BLOCK_SIDE - 1 && c.x + 1 < max_x &&
        c.y + 1 < max_y) {
        Block *p_block = findBlock(c.x, c.y);
        fillBlocking(*p_block, c.x, c.y);
        const int centre = ly * BLOCK_SIDE + lx;
        // The 3x3 bits around the centre, gathered from three rows of the block's bitmap.
        for (int row = 0; row < 3; row++) {
            int bit = centre + (row - 1) * BLOCK_SIDE - 1;
            unsigned three = static_cast<unsigned>((p_block->blocked[bit >> 6] >> (bit & 63)) & 7);
            // Three bits never straddle two words: bit & 63 is at most 61 inside a row of 16.
            blocked_mask |= three << (row * 3);
            nodes[row * 3] = &p_block->nodes[bit];
            nodes[row * 3 + 1] = &p_block->nodes[bit + 1];
            nodes[row * 3 + 2] = &p_block->nodes[bit + 2];
        }
        blocked_mask &= ~(1u << 4);
        return true;
    }
    // At a block's edge the nine cells span up to four blocks: each is found (or made) once.
    Block *quarter[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    const int first_bx = (c.x > 0 ? c.x - 1 : 0) / BLOCK_SIDE;
    const int first_by = (c.y > 0 ? c.y - 1 : 0) / BLOCK_SIDE;
    int i = 0;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++, i++) {
            const int x = c.x + dx, y = c.y + dy;
            nodes[i] = nullptr;
            if (x < 0 || y < 0 || x >= max_x || y >= max_y) continue;
            Block *&p_block = quarter[y / BLOCK_SIDE - first_by][x / BLOCK_SIDE - first_bx];
            if (!p_block) {
                p_block = findBlock(x, y);
                if (!p_block) p_block = makeBlock(x, y);
                if (!p_block) return false;
                fillBlocking(*p_block, x, y);
            }
            const int bit = (y % BLOCK_SIDE) * BLOCK_SIDE + x % BLOCK_SIDE;
            nodes[i] = &p_block->nodes[bit];
            if (i != 4)
                blocked_mask |= static_cast<unsigned>((p_block->blocked[bit >> 6] >> (bit & 63)) & 1) << i;
        }
    }
    return true;
}

void PathGrid::forgetBlocking() {
    epoch++;
    goal_reach_known = false;
}

bool PathGrid::reserve(std::size_t more) {
    if (PathManager::getInstance().reserveNodeMemory(more) != 0) return false;
    bytes += more;
    return true;
}

void PathGrid::release() {
    std::vector<Block *>().swap(directory);
    blocks.clear();
    block_count = 0;
    for (std::size_t i = 0; i < slabs.size(); i++) {
        if (slab_sizes[i] == MAX_SLAB_BLOCKS && spareSlabs().size() < MAX_SPARE_SLABS)
            spareSlabs().push_back(std::move(slabs[i]));
    }
    slabs.clear();
    slab_sizes.clear();
    slab_used = 0;
    slab_size = 0;
    last_key = NO_KEY;
    p_last_block = nullptr;
    PathManager::getInstance().releaseNodeMemory(bytes);
    bytes = 0;
}

std::size_t PathGrid::getBytes() const { return bytes; }

}  // namespace zk
