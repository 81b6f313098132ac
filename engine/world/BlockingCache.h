#pragma once

#include "BlockedCells.h"
#include "Box.h"

#include <array>
#include <cstddef>  // std::size_t
#include <cstdint>  // std::uint64_t
#include <unordered_map>
#include <vector>

namespace zk {

class Object;

// Which cells of each 16x16 block are blocked, kept from one search to the next while the world
// stands still: searches through an unchanged world then ask it nothing again. Kept for each kind of
// searcher (its box, and itself when it is HARD, since nothing blocks itself), with no object spared
// for holding a goal; the search works out blocks a goal can change itself. Forgotten whenever the
// scene graph's collision version moves, and when it would pass its own memory bound.
class BlockingCache {
  public:
    // Side of a block, in cells.
    static constexpr int BLOCK_SIDE = BlockedCells::MAX_SIDE;
    // Memory the cache may hold before it starts again empty.
    static constexpr std::size_t MAX_BYTES = std::size_t(8) << 20;

    BlockingCache();

    // Copies into bits the blocking for p_o of the block whose first cell is (x0, y0), both multiples
    // of BLOCK_SIDE, as BlockedCells::fill with no goal gives it. p_o must not be null.
    void copy(const Object *p_o, int x0, int y0, std::uint64_t bits[BLOCK_SIDE * BLOCK_SIDE / 64]);
    // Forgets every block.
    void clear();
    // Bytes held.
    std::size_t getBytes() const;

  private:
    using Bits = std::array<std::uint64_t, BLOCK_SIDE * BLOCK_SIDE / 64>;
    struct Kind {
        Box box;
        const Object *p_self;  // the searcher when HARD, else null
        std::unordered_map<std::uint64_t, Bits> blocks;
    };

    Kind &kindOf(const Object *p_o);

    std::vector<Kind> kinds;
    std::size_t last_kind;
    std::uint64_t version;
    std::size_t bytes;
    BlockedCells blocked_cells;
};

}  // namespace zk
