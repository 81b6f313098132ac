/*
 * Keeps pointers in a malloc'd array whose slots 0 to count - 1 are in use, with capacity as the
 * room available. Inserting grows the array and removing closes the gap, so insertion order
 * survives. The list frees the array but never the objects. Failed allocation in construction or
 * assignment leaves null storage with capacity 0, a valid empty list that a later insert can grow.
 */
#include "ObjectList.h"

#include <cstdlib>  // std::malloc, std::realloc, std::free
#include <cstring>  // std::memcpy

namespace zk {

ObjectList::ObjectList() : count(0), capacity(1), p_item(nullptr) {
    p_item = static_cast<Object **>(std::malloc(sizeof(Object *)));
    if (!p_item) capacity = 0;
}

// The members must be set first, because the assignment frees p_item.
ObjectList::ObjectList(const ObjectList &other) : count(0), capacity(0), p_item(nullptr) { *this = other; }

ObjectList &ObjectList::operator=(const ObjectList &other) {
    // Without this test, self-assignment would free the array it is about to copy from.
    if (this == &other) return *this;
    Object **copy = nullptr;
    if (other.capacity > 0) {
        copy = static_cast<Object **>(std::malloc(sizeof(Object *) * other.capacity));
    }
    std::free(p_item);
    p_item = copy;
    if (!copy) {
        // Out of memory: an empty list is safer than a half copy.
        count = 0;
        capacity = 0;
        return *this;
    }
    if (other.count > 0) std::memcpy(copy, other.p_item, sizeof(Object *) * other.count);
    count = other.count;
    capacity = other.capacity;
    return *this;
}

ObjectList::~ObjectList() { std::free(p_item); }

int ObjectList::insert(Object *p_o) {
    if (!p_o) return -1;
    if (count == capacity) {
        // A list whose first allocation failed starts again from one slot rather than doubling zero.
        int new_capacity = capacity > 0 ? capacity * 2 : 1;
        if (new_capacity <= capacity) return -1;
        // The result goes into a separate pointer because a failed realloc leaves the old array
        // allocated and still in use.
        Object **grown = static_cast<Object **>(std::realloc(p_item, sizeof(Object *) * new_capacity));
        if (!grown) return -1;
        p_item = grown;
        capacity = new_capacity;
    }
    p_item[count++] = p_o;
    return 0;
}

int ObjectList::remove(Object *p_o) {
    for (int i = 0; i < count; i++) {
        if (p_item[i] == p_o) {
            // Removing slot 1 of 4 moves slots 2 and 3 down by one.
            for (int j = i; j < count - 1; j++) p_item[j] = p_item[j + 1];
            count--;
            return 0;
        }
    }
    return -1;
}

void ObjectList::clear() { count = 0; }

int ObjectList::getCount() const { return count; }

bool ObjectList::isEmpty() const { return count == 0; }

// Full only means that the next insert has to grow the storage.
bool ObjectList::isFull() const { return count == capacity; }

ObjectList ObjectList::operator+(const ObjectList &other) const {
    ObjectList sum(*this);
    for (int i = 0; i < other.count; i++) sum.insert(other.p_item[i]);
    return sum;
}

bool ObjectList::operator==(const ObjectList &other) const {
    if (count != other.count) return false;
    for (int i = 0; i < count; i++) {
        if (p_item[i] != other.p_item[i]) return false;
    }
    return true;
}

bool ObjectList::operator!=(const ObjectList &other) const { return !(*this == other); }

}  // namespace zk
