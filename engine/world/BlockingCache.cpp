#include "BlockingCache.h"

#include "Object.h"
#include "SceneGraph.h"
#include "WorldManager.h"

#include <algorithm>  // std::copy

namespace zk {

namespace {

// Kinds of searcher kept at once: a game has few sizes of moving thing.
const std::size_t MAX_KINDS = 8;
// What one kept block costs: its bits, key and the table's node and bucket.
const std::size_t BYTES_PER_BLOCK = 32 + 8 + 32;

}  // namespace

BlockingCache::BlockingCache() : last_kind(0), version(0), bytes(0) {}

BlockingCache::Kind &BlockingCache::kindOf(const Object *p_o) {
    const Object *p_self = p_o->getSolidness() == HARD ? p_o : nullptr;
    Box box = p_o->getBox();
    if (last_kind < kinds.size() && kinds[last_kind].p_self == p_self && kinds[last_kind].box == box)
        return kinds[last_kind];
    for (last_kind = 0; last_kind < kinds.size(); last_kind++) {
        if (kinds[last_kind].p_self == p_self && kinds[last_kind].box == box) return kinds[last_kind];
    }
    if (kinds.size() == MAX_KINDS) {
        bytes -= kinds.front().blocks.size() * BYTES_PER_BLOCK;
        kinds.erase(kinds.begin());
    }
    kinds.push_back(Kind{box, p_self, {}});
    last_kind = kinds.size() - 1;
    return kinds.back();
}

void BlockingCache::copy(const Object *p_o, int x0, int y0,
                         std::uint64_t bits[BLOCK_SIDE * BLOCK_SIDE / 64]) {
    std::uint64_t now = WorldManager::getInstance().getSceneGraph().getCollisionVersion();
    if (now != version) {
        clear();
        version = now;
    }
    Kind *p_kind = &kindOf(p_o);
    // Cells are never negative, so the block coordinates fit 32 bits each.
    std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x0 / BLOCK_SIDE)) << 32) |
                        static_cast<std::uint32_t>(y0 / BLOCK_SIDE);
    auto it = p_kind->blocks.find(key);
    if (it == p_kind->blocks.end()) {
        if (bytes + BYTES_PER_BLOCK > MAX_BYTES) {
            clear();
            p_kind = &kindOf(p_o);
        }
        Bits fresh;
        blocked_cells.fill(p_o, nullptr, x0, y0, BLOCK_SIDE, BLOCK_SIDE, fresh.data());
        it = p_kind->blocks.emplace(key, fresh).first;
        bytes += BYTES_PER_BLOCK;
    }
    std::copy(it->second.begin(), it->second.end(), bits);
}

void BlockingCache::clear() {
    kinds.clear();
    last_kind = 0;
    bytes = 0;
}

std::size_t BlockingCache::getBytes() const { return bytes; }

}  // namespace zk
