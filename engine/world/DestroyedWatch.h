#pragma once

namespace zk {

class Object;

// While at least one watch lives, the world remembers every object destroyed, so code that walks a
// copied list of object pointers and calls handlers can skip the objects a handler destroyed instead
// of touching freed memory. Watches nest; the record is forgotten when the outermost one ends.
class DestroyedWatch {
  public:
    DestroyedWatch();
    ~DestroyedWatch();

    // Whether p_o was destroyed while a watch was open (and no new object has been built at its
    // address since).
    bool wasDestroyed(const Object *p_o) const;

  private:
    DestroyedWatch(const DestroyedWatch &) = delete;
    DestroyedWatch &operator=(const DestroyedWatch &) = delete;
};

}  // namespace zk
