#include "OpenSet.h"

#include "PathGrid.h"

#include <new>  // std::nothrow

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
    // Never destroyed: a search released while the program ends may still hand its buffers back.
    static Spares *p_kept = new Spares;
    return *p_kept;
}

int heapClass(std::size_t capacity) {
    int k = 0;
    while ((FIRST_HEAP_CAPACITY << k) < capacity) k++;
    return (FIRST_HEAP_CAPACITY << k) == capacity ? k : -1;
}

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

bool OpenSet::addChunk() {
    if (!grid.reserve(sizeof(Opened) * CHUNK_SIZE)) return false;
    std::unique_ptr<Opened[]> chunk;
    if (!spares().chunks.empty()) {
        chunk = std::move(spares().chunks.back());
        spares().chunks.pop_back();
    } else {
        chunk.reset(new (std::nothrow) Opened[CHUNK_SIZE]);
        if (!chunk) return false;
    }
    chunks.push_back(std::move(chunk));
    return true;
}

bool OpenSet::growHeap() {
    std::size_t capacity = heap.capacity();
    std::size_t grown = capacity == 0 ? FIRST_HEAP_CAPACITY : capacity * 2;
    if (!grid.reserve((grown - capacity) * sizeof(std::uint64_t))) return false;
    std::vector<std::uint64_t> bigger;
    int k = heapClass(grown);
    if (k >= 0 && k < SPARE_HEAP_CLASSES) bigger.swap(spares().heaps[k]);
    if (bigger.capacity() != grown) bigger.reserve(grown);
    bigger.assign(heap.begin(), heap.end());
    keepHeap(heap);
    heap.swap(bigger);
    return true;
}

void OpenSet::release() {
    keepHeap(heap);
    for (std::unique_ptr<Opened[]> &chunk : chunks) {
        if (spares().chunks.size() < MAX_SPARE_CHUNKS) spares().chunks.push_back(std::move(chunk));
    }
    chunks.clear();
    count = 0;
}

}  // namespace zk
