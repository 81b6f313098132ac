#pragma once

#include "ObjectList.h"

namespace zk {

class Object;

// Walks an ObjectList by index. The list must outlive the iterator.
class ObjectListIterator {
  public:
    // Starts at the first object of p_list.
    explicit ObjectListIterator(const ObjectList *p_list);

    // Back to the first object.
    void first();
    // On to the next object; never beyond the end.
    void next();
    // True once every object has been visited.
    bool isDone() const;
    // The object at the current place, or null when done.
    Object *currentObject() const;
    // Walks another list, from its first object.
    void setList(const ObjectList *p_list);

  private:
    const ObjectList *p_list;
    int index;
};

}  // namespace zk
