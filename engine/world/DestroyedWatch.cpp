/*
 * Ties the world's record of destroyed objects to a scope: building opens a watch, destruction
 * closes it.
 */
#include "DestroyedWatch.h"

#include "WorldManager.h"

namespace zk {

DestroyedWatch::DestroyedWatch() { WorldManager::getInstance().openWatch(); }

DestroyedWatch::~DestroyedWatch() { WorldManager::getInstance().closeWatch(); }

bool DestroyedWatch::wasDestroyed(const Object *p_o) const {
    return WorldManager::getInstance().wasDestroyed(p_o);
}

}  // namespace zk
