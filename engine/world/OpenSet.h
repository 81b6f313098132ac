#pragma once

#include "PathNode.h"

#include <algorithm>   // std::push_heap, std::pop_heap
#include <cstdint>     // std::uint64_t
#include <cstring>     // std::memcpy
#include <functional>  // std::greater
#include <memory>      // std::unique_ptr
#include <vector>

namespace zk {

class PathGrid;

// The open set of one search: a binary heap of 8-byte keys, and by opening order the cell each key
// stands for. A key holds the cell's f in its high half and its order reversed in the low half, so
// the smallest key is the smallest f and, among equal f, the cell that entered the open set last.
// Memory is counted through the search's grid; the buffers of finished searches are kept, within a
// bound, for the next, so that a long search does not fault in fresh pages every time.
class OpenSet {
  public:
    struct Opened {
        PathNode *p_node;
        coord_struct cell;
    };

    explicit OpenSet(PathGrid &grid);
    ~OpenSet();
    OpenSet(const OpenSet &) = delete;
    OpenSet &operator=(const OpenSet &) = delete;

    // The key of a cell whose cost is f (never negative) and whose opening order is order.
    static std::uint64_t keyOf(float f, int order) {
        // Bits of a float that is not negative sort as the float does.
        std::uint32_t f_bits;
        std::memcpy(&f_bits, &f, sizeof f_bits);
        return (static_cast<std::uint64_t>(f_bits) << 32) | (0xFFFFFFFFu - static_cast<std::uint32_t>(order));
    }
    static float costOf(std::uint64_t key) {
        std::uint32_t f_bits = static_cast<std::uint32_t>(key >> 32);
        float f;
        std::memcpy(&f, &f_bits, sizeof f);
        return f;
    }
    static int orderOf(std::uint64_t key) {
        return static_cast<int>(0xFFFFFFFFu - static_cast<std::uint32_t>(key));
    }

    // Records a newly opened cell under the next order, which it returns; -1 when the memory
    // ceiling refuses the room.
    int add(PathNode *p_node, coord_struct cell) {
        // Chunks fill in order: a count at a chunk's start means the chunks so far are all full.
        if ((count & (CHUNK_SIZE - 1)) == 0 && !addChunk()) return -1;
        chunks[static_cast<std::size_t>(count >> CHUNK_SHIFT)][count & (CHUNK_SIZE - 1)] =
            Opened{p_node, cell};
        return count++;
    }
    // Queues a key. False when the memory ceiling refuses the room.
    bool push(std::uint64_t key) {
        if (heap.size() == heap.capacity() && !growHeap()) return false;
        heap.push_back(key);
        std::push_heap(heap.begin(), heap.end(), std::greater<std::uint64_t>());
        return true;
    }
    // Takes the smallest key; false when none is left.
    bool pop(std::uint64_t &key) {
        if (heap.empty()) return false;
        key = heap.front();
        std::pop_heap(heap.begin(), heap.end(), std::greater<std::uint64_t>());
        heap.pop_back();
        return true;
    }
    // The cell opened with the given order (as add returned it).
    const Opened &opened(int order) const {
        return chunks[static_cast<std::size_t>(order >> CHUNK_SHIFT)][order & (CHUNK_SIZE - 1)];
    }
    // Frees everything (the grid gives back the bytes counted).
    void release();

  private:
    static constexpr int CHUNK_SHIFT = 10;
    static constexpr int CHUNK_SIZE = 1 << CHUNK_SHIFT;

    bool growHeap();
    bool addChunk();

    PathGrid &grid;
    std::vector<std::uint64_t> heap;
    // Opened cells in chunks that never move, so that growing never copies them.
    std::vector<std::unique_ptr<Opened[]>> chunks;
    int count;
};

}  // namespace zk
