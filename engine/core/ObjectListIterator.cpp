/*
 * Reads the list's count and storage afresh on each call, so changes to the list show during a
 * walk: removing the current object puts its successor at the same index.
 */
#include "ObjectListIterator.h"

namespace zk {

ObjectListIterator::ObjectListIterator(const ObjectList *p_new_list) : p_list(p_new_list), index(0) {
    first();
}

void ObjectListIterator::first() { index = 0; }

void ObjectListIterator::next() {
    if (p_list && index < p_list->count) index++;
}

bool ObjectListIterator::isDone() const { return !p_list || index >= p_list->count; }

Object *ObjectListIterator::currentObject() const {
    if (isDone()) return nullptr;
    return p_list->p_item[index];
}

void ObjectListIterator::setList(const ObjectList *p_new_list) {
    p_list = p_new_list;
    first();
}

}  // namespace zk
