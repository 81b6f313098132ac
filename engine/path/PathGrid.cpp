/*
 * Holds the search state and the blocked bits of a world grid in square blocks that are made when
 * a cell in them is first needed, so memory follows the area searched and not the size of the
 * world. A cell's coordinates give a block key, a table finds the block, and slabs own the
 * storage. Blocked bits are worked out a whole block at a time and stay valid while the block's
 * epoch equals the grid's. setUp comes before any question about blocking, and release returns
 * every byte reserved through this grid, including what an OpenSet reserved.
 */
#include "PathGrid.h"

#include "LogManager.h"
#include "PathManager.h"

#include <algorithm>  // std::min, std::max
#include <limits>     // std::numeric_limits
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

}  // namespace

PathGrid::PathGrid()
    : p_object(nullptr),
      goal{0, 0},
      columns(0),
      rows(0),
      slab_used(0),
      slab_size(0),
      last_key(NO_KEY),
      p_last_block(nullptr),
      epoch(1),
      bytes(0) {}

PathGrid::~PathGrid() { release(); }

// Blocks and their nodes survive this call; just the blocked bits expire. Clearing old costs takes
// a release.
void PathGrid::setUp(const Object *p_o, coord_struct new_goal, int new_columns, int new_rows) {
    p_object = p_o;
    goal = new_goal;
    columns = new_columns;
    rows = new_rows;
    forgetBlocking();
}

std::uint64_t PathGrid::keyOf(int x, int y) {
    // Cells of the grid are never negative, so the block coordinates fit 32 bits each.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x / BLOCK_SIDE)) << 32) |
           static_cast<std::uint32_t>(y / BLOCK_SIDE);
}

PathGrid::Block *PathGrid::findBlock(std::uint64_t key) const {
    if (key == last_key) return p_last_block;
    auto it = blocks.find(key);
    if (it == blocks.end()) return nullptr;
    // A miss is not remembered, so the cached pair always names a real block, or NO_KEY with null.
    last_key = key;
    p_last_block = it->second;
    return p_last_block;
}

PathGrid::Block *PathGrid::makeBlock(std::uint64_t key) {
    if (slab_used == slab_size) {
        // Slabs grow with the search: a short search takes one block, a long one sixteen at a time.
        std::size_t size = std::min(MAX_SLAB_BLOCKS, std::max<std::size_t>(1, blocks.size()));
        // Slab sizes run 1, 1, 2, 4, 8, 16, then stay at 16. When the larger amount is refused, a
        // single block is tried before giving up.
        if (!reserve(size * (sizeof(Block) + BLOCK_OVERHEAD))) {
            if (size == 1 || !reserve(sizeof(Block) + BLOCK_OVERHEAD)) return nullptr;
            size = 1;
        }
        std::unique_ptr<Block[]> slab(new (std::nothrow) Block[size]);
        if (!slab) {
            LogManager::getInstance().writeLog(
                "PathGrid::node(): Error! Unable to allocate a block of nodes.");
            return nullptr;
        }
        slabs.push_back(std::move(slab));
        slab_used = 0;
        slab_size = size;
    }
    // Growing the list of slabs moves the owning pointers, not the blocks, so block and node
    // addresses hold until release.
    Block *p_block = &slabs.back()[slab_used++];
    for (PathNode &n : p_block->nodes) {
        n.g = std::numeric_limits<float>::infinity();
        n.f = 0;
        n.order = 0;
        n.parent_dx = 0;
        n.parent_dy = 0;
        n.is_open = false;
        n.is_closed = false;
    }
    // The grid's epoch starts at 1, so 0 marks the blocked bits as not yet worked out.
    p_block->epoch = 0;
    blocks.emplace(key, p_block);
    last_key = key;
    p_last_block = p_block;
    return p_block;
}

// Null means that no block covers the cell yet; unlike node, this never makes one. A cell in an
// existing block may still be unreached, with infinite g.
PathNode *PathGrid::find(coord_struct c) const {
    Block *p_block = findBlock(keyOf(c.x, c.y));
    if (!p_block) return nullptr;
    return &p_block->nodes[(c.y % BLOCK_SIDE) * BLOCK_SIDE + c.x % BLOCK_SIDE];
}

PathNode *PathGrid::node(coord_struct c) {
    std::uint64_t key = keyOf(c.x, c.y);
    Block *p_block = findBlock(key);
    if (!p_block) p_block = makeBlock(key);
    if (!p_block) return nullptr;
    return &p_block->nodes[(c.y % BLOCK_SIDE) * BLOCK_SIDE + c.x % BLOCK_SIDE];
}

// Returns 1 or 0, or -1 when the block cannot be made. The cell must be inside the grid.
int PathGrid::blocked(int x, int y) {
    std::uint64_t key = keyOf(x, y);
    Block *p_block = findBlock(key);
    if (!p_block) p_block = makeBlock(key);
    if (!p_block) return -1;
    fillBlocking(*p_block, x, y);
    int bit = (y % BLOCK_SIDE) * BLOCK_SIDE + x % BLOCK_SIDE;
    // The bits lie in 64-bit words: cell 70 of a block is bit 6 of word 1.
    return static_cast<int>((p_block->blocked[bit >> 6] >> (bit & 63)) & 1);
}

void PathGrid::fillBlocking(Block &block, int x, int y) {
    if (block.epoch == epoch) return;
    int x0 = x - x % BLOCK_SIDE, y0 = y - y % BLOCK_SIDE;
    // The block's first cell and the columns and rows left from there are passed, so a block at
    // the far edge knows where the grid ends.
    blocked_cells.fill(p_object, goal, x0, y0, columns - x0, rows - y0, block.blocked);
    block.epoch = epoch;
}

// Slot i is (dy + 1) * 3 + dx + 1, so the right-hand neighbour is 5 and c itself is 4, whose mask
// bit stays 0. A cell beyond max_x or max_y gets a null node and a clear bit, so callers must
// check the node before the mask. False means a block could not be made.
bool PathGrid::around(coord_struct c, int max_x, int max_y, PathNode *nodes[9], unsigned &blocked_mask) {
    blocked_mask = 0;
    const int lx = c.x % BLOCK_SIDE, ly = c.y % BLOCK_SIDE;
    // Most cells lie inside their block with every neighbour in the grid: one block serves all nine.
    if (lx > 0 && ly > 0 && lx < BLOCK_SIDE - 1 && ly < BLOCK_SIDE - 1 && c.x + 1 < max_x &&
        c.y + 1 < max_y) {
        // The block of c must already exist here, as it does once node(c) has succeeded.
        Block *p_block = findBlock(keyOf(c.x, c.y));
        fillBlocking(*p_block, c.x, c.y);
        int i = 0;
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++, i++) {
                int bit = (ly + dy) * BLOCK_SIDE + lx + dx;
                nodes[i] = &p_block->nodes[bit];
                if (i != 4)
                    blocked_mask |= static_cast<unsigned>((p_block->blocked[bit >> 6] >> (bit & 63)) & 1)
                                    << i;
            }
        }
        return true;
    }
    int i = 0;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++, i++) {
            coord_struct n = {c.x + dx, c.y + dy};
            nodes[i] = nullptr;
            if (n.x < 0 || n.y < 0 || n.x >= max_x || n.y >= max_y) continue;
            nodes[i] = node(n);
            if (!nodes[i]) return false;
            if (i == 4) continue;
            int b = blocked(n.x, n.y);
            if (b < 0) return false;
            blocked_mask |= static_cast<unsigned>(b) << i;
        }
    }
    return true;
}

// Raising the epoch outdates every block at once; each is refilled when next asked about.
void PathGrid::forgetBlocking() { epoch++; }

bool PathGrid::reserve(std::size_t more) {
    if (PathManager::getInstance().reserveNodeMemory(more) != 0) return false;
    bytes += more;
    return true;
}

void PathGrid::release() {
    blocks.clear();
    slabs.clear();
    slab_used = 0;
    slab_size = 0;
    // Without this reset, findBlock could return a block that was just freed.
    last_key = NO_KEY;
    p_last_block = nullptr;
    PathManager::getInstance().releaseNodeMemory(bytes);
    bytes = 0;
}

std::size_t PathGrid::getBytes() const { return bytes; }

}  // namespace zk
