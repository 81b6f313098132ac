/*
 * Keeps the cells a path search has opened and gives them back cheapest first. add stores a cell
 * in a chunk and returns its order number, keyOf packs that number with the cost f into one
 * integer, and push and pop run a binary heap of such keys; orderOf and opened lead from a popped
 * key back to its cell. Memory is reserved through the PathGrid before it is taken, and release
 * passes the buffers to a shared store for later searches.
 */
#include "OpenSet.h"

#include "PathGrid.h"

#include <algorithm>   // std::push_heap, std::pop_heap
#include <cstring>     // std::memcpy
#include <functional>  // std::greater
#include <new>         // std::nothrow

namespace zk {

namespace {

// Heap buffers are kept one per capacity (64 << class), up to 2 MB each, 4 MB together.
const int SPARE_HEAP_CLASSES = 13;
const std::size_t FIRST_HEAP_CAPACITY = 64;
// Chunks of opened cells (16 kB each) kept for the next search: 4 MB.
const std::size_t MAX_SPARE_CHUNKS = 256;

// Buffers of finished searches. Path searches run on the game loop's thread only.
struct Spares {
    std::vector<std::uint64_t> heaps[SPARE_HEAP_CLASSES];
    std::vector<std::unique_ptr<OpenSet::Opened[]>> chunks;
};

Spares &spares() {
    static Spares kept;
    return kept;
}

// Exact sizes 64 << k have a class: 128 gives 1, while 100, or the 0 of an unused heap, gives -1.
int heapClass(std::size_t capacity) {
    int k = 0;
    while ((FIRST_HEAP_CAPACITY << k) < capacity) k++;
    return (FIRST_HEAP_CAPACITY << k) == capacity ? k : -1;
}

// Leaves heap without storage either way: its buffer moves to the vacant slot of its class, or is
// freed when there is none.
void keepHeap(std::vector<std::uint64_t> &heap) {
    int k = heapClass(heap.capacity());
    if (k >= 0 && k < SPARE_HEAP_CLASSES && spares().heaps[k].capacity() == 0) {
        heap.clear();
        spares().heaps[k].swap(heap);
    }
    std::vector<std::uint64_t>().swap(heap);
}

}  // namespace

OpenSet::OpenSet(PathGrid &the_grid) : grid(the_grid), count(0) {}

OpenSet::~OpenSet() { release(); }

std::uint64_t OpenSet::keyOf(float f, int order) {
    // Bits of a float that is not negative sort as the float does.
    std::uint32_t f_bits;
    std::memcpy(&f_bits, &f, sizeof f_bits);
    // Order 1 gives the low half 0xFFFFFFFE, below the 0xFFFFFFFF of order 0, so among equal f the
    // later cell has the smaller key and is popped first.
    return (static_cast<std::uint64_t>(f_bits) << 32) | (0xFFFFFFFFu - static_cast<std::uint32_t>(order));
}

float OpenSet::costOf(std::uint64_t key) {
    std::uint32_t f_bits = static_cast<std::uint32_t>(key >> 32);
    float f;
    std::memcpy(&f, &f_bits, sizeof f);
    return f;
}

int OpenSet::orderOf(std::uint64_t key) {
    return static_cast<int>(0xFFFFFFFFu - static_cast<std::uint32_t>(key));
}

int OpenSet::add(PathNode *p_node, coord_struct cell) {
    if ((count & (CHUNK_SIZE - 1)) == 0 && static_cast<std::size_t>(count >> CHUNK_SHIFT) == chunks.size()) {
        // A recycled chunk is reserved like a new one; a refusal leaves count unchanged.
        if (!grid.reserve(sizeof(Opened) * CHUNK_SIZE)) return -1;
        std::unique_ptr<Opened[]> chunk;
        if (!spares().chunks.empty()) {
            chunk = std::move(spares().chunks.back());
            spares().chunks.pop_back();
        } else {
            chunk.reset(new (std::nothrow) Opened[CHUNK_SIZE]);
            if (!chunk) return -1;
        }
        chunks.push_back(std::move(chunk));
    }
    chunks[static_cast<std::size_t>(count >> CHUNK_SHIFT)][count & (CHUNK_SIZE - 1)] = Opened{p_node, cell};
    return count++;
}

const OpenSet::Opened &OpenSet::opened(int order) const {
    return chunks[static_cast<std::size_t>(order >> CHUNK_SHIFT)][order & (CHUNK_SIZE - 1)];
}

bool OpenSet::growHeap() {
    std::size_t capacity = heap.capacity();
    std::size_t grown = capacity == 0 ? FIRST_HEAP_CAPACITY : capacity * 2;
    // The old buffer is already reserved, so growing from 64 to 128 keys asks for 64 * 8 = 512
    // bytes.
    if (!grid.reserve((grown - capacity) * sizeof(std::uint64_t))) return false;
    std::vector<std::uint64_t> bigger;
    int k = heapClass(grown);
    if (k >= 0 && k < SPARE_HEAP_CLASSES) bigger.swap(spares().heaps[k]);
    if (bigger.capacity() != grown) bigger.reserve(grown);
    // The copy must precede keepHeap, which empties heap.
    bigger.assign(heap.begin(), heap.end());
    keepHeap(heap);
    heap.swap(bigger);
    return true;
}

bool OpenSet::push(std::uint64_t key) {
    // Growing here first keeps push_back from reallocating by itself, past the reservation.
    if (heap.size() == heap.capacity() && !growHeap()) return false;
    heap.push_back(key);
    std::push_heap(heap.begin(), heap.end(), std::greater<std::uint64_t>());
    return true;
}

bool OpenSet::pop(std::uint64_t &key) {
    if (heap.empty()) return false;
    key = heap.front();
    std::pop_heap(heap.begin(), heap.end(), std::greater<std::uint64_t>());
    heap.pop_back();
    return true;
}

void OpenSet::release() {
    keepHeap(heap);
    for (std::unique_ptr<Opened[]> &chunk : chunks) {
        // Chunks over the limit stay in the list and are freed by the clear below.
        if (spares().chunks.size() < MAX_SPARE_CHUNKS) spares().chunks.push_back(std::move(chunk));
    }
    chunks.clear();
    count = 0;
}

}  // namespace zk
