#pragma once

namespace zk {

class Object;
class ObjectListIterator;

// A growable array of non-owning Object pointers, in insertion order. Copies share the objects,
// never the storage.
class ObjectList {
  public:
    // An empty list with room for one pointer (capacity 0 if even that cannot be allocated).
    ObjectList();
    ObjectList(const ObjectList &other);
    ObjectList &operator=(const ObjectList &other);
    ~ObjectList();

    // Appends p_o, doubling the storage when full. Returns 0, or -1 for a null pointer or when the
    // storage cannot grow (the list is then unchanged). Duplicates are allowed.
    int insert(Object *p_o);
    // Removes the first occurrence of p_o, keeping the order of the rest. Returns 0, or -1 when absent.
    int remove(Object *p_o);
    // Empties the list, keeping its storage.
    void clear();

    int getCount() const;
    bool isEmpty() const;
    bool isFull() const;

    // A copy of this list with every pointer of other appended in order.
    ObjectList operator+(const ObjectList &other) const;
    // Equal when both hold the same pointers in the same slots.
    bool operator==(const ObjectList &other) const;
    bool operator!=(const ObjectList &other) const;

  private:
    friend class ObjectListIterator;

    int count;
    int capacity;
    Object **p_item;
};

}  // namespace zk
