#pragma once

#include "BlockedCells.h"
#include "PathNode.h"

#include <cstddef>  // std::size_t
#include <cstdint>  // std::uint64_t
#include <memory>   // std::unique_ptr
#include <unordered_map>
#include <vector>

namespace zk {

class Object;

// The nodes of one search, made block by block as the search reaches them, so that memory follows
// the search and not the world. Each block also keeps which of its cells are blocked for the
// searching object, taken at its first use from the path manager's blocking cache, or worked out for
// this search where an object holding the goal may reach. Every byte is counted against the path
// manager's node memory ceiling and given back when the grid goes.
class PathGrid {
  public:
    // Side of a block, in cells.
    static constexpr int BLOCK_SIDE = BlockedCells::MAX_SIDE;

    PathGrid();
    ~PathGrid();
    PathGrid(const PathGrid &) = delete;
    PathGrid &operator=(const PathGrid &) = delete;

    // Sets what blocking means (the object and its goal) and the grid's size in cells. Allocates nothing.
    void setUp(const Object *p_o, coord_struct goal, int columns, int rows);

    // The node of cell c, or null when its block has not been made.
    PathNode *find(coord_struct c) const;
    // The node of cell c, making its block (every node unreached) when needed; null when the memory
    // ceiling refuses the block. c must lie in the grid.
    PathNode *node(coord_struct c);
    // 1 when cell (x, y) is blocked, 0 when free, -1 when the memory ceiling refuses its block.
    int blocked(int x, int y);
    // The nodes of the 3x3 cells centred on c, row by row (index (dy + 1) * 3 + dx + 1), null for
    // cells outside [0, max_x) x [0, max_y); bit i of blocked_mask is set for each blocked one (the centre
    // is never tested). Makes blocks as needed; false when the memory ceiling refuses one. c's own
    // node must exist.
    bool around(coord_struct c, int max_x, int max_y, PathNode *nodes[9], unsigned &blocked_mask);
    // The world may have changed: blocking is worked out afresh for each block at its next use.
    void forgetBlocking();

    // Counts bytes held for the search outside the blocks against the ceiling. Returns false (with the
    // manager's log line) when the ceiling refuses them.
    bool reserve(std::size_t bytes);
    // Frees every block and gives back every byte counted.
    void release();
    // Bytes counted for this search.
    std::size_t getBytes() const;

  private:
    struct Block {
        PathNode nodes[BLOCK_SIDE * BLOCK_SIDE];
        std::uint64_t blocked[BLOCK_SIDE * BLOCK_SIDE / 64];
        // The blocking epoch the bits belong to; 0 before they are first worked out.
        std::uint64_t epoch;
    };

    static std::uint64_t keyOf(int x, int y);
    void fillBlocking(Block &block, int x, int y);
    void findGoalReach();
    Block *findBlock(int x, int y) const;
    Block *makeBlock(int x, int y);
    bool makeDirectory();
    // Full slabs of finished searches, kept for the next so that a long search does not fault in
    // fresh pages every time. Path searches run on the game loop's thread only.
    static std::vector<std::unique_ptr<Block[]>> &spareSlabs();

    const Object *p_object;
    coord_struct goal;
    int columns;
    int rows;
    // Blocks of a grid of few blocks are found by their place in a table of them all; those of a
    // larger grid through a hash table, so that memory never follows the world's size.
    std::vector<Block *> directory;
    int block_columns;
    bool use_directory;
    std::unordered_map<std::uint64_t, Block *> blocks;
    std::size_t block_count;
    // Blocks are carved from slabs of several, so that a growing search asks the allocator rarely.
    std::vector<std::unique_ptr<Block[]>> slabs;
    std::vector<std::size_t> slab_sizes;
    std::size_t slab_used;
    std::size_t slab_size;
    // Neighbouring lookups nearly always hit the block looked up last.
    mutable std::uint64_t last_key;
    mutable Block *p_last_block;
    std::uint64_t epoch;
    std::size_t bytes;
    BlockedCells blocked_cells;
    // The cells whose blocking the goal may change, worked out again with each epoch; blocks outside
    // them are read from the path manager's blocking cache.
    bool goal_reach_known;
    bool goal_reaches;
    int reach_from_x, reach_from_y, reach_to_x, reach_to_y;
};

}  // namespace zk
