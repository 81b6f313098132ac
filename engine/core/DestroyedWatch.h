#pragma once

namespace zk {

class EventHandler;

// While at least one watch lives, every event handler (world object) destroyed is remembered, so code
// that walks a copied list of pointers and calls handlers can skip the ones a handler destroyed
// instead of touching freed memory. Watches nest; the record is forgotten when the outermost one ends.
class DestroyedWatch {
  public:
    DestroyedWatch();
    ~DestroyedWatch();

    // Whether p_handler was destroyed while a watch was open (and nothing new was made at its
    // address since).
    bool wasDestroyed(const EventHandler *p_handler) const;

    // Whether a watch is open.
    static bool isOpen();
    // Called as a handler goes: remembered while a watch is open.
    static void noteDestroyed(const EventHandler *p_handler);
    // Called as a handler is made: one made where a destroyed one lived is not the destroyed one.
    static void noteCreated(const EventHandler *p_handler);

  private:
    DestroyedWatch(const DestroyedWatch &) = delete;
    DestroyedWatch &operator=(const DestroyedWatch &) = delete;
};

}  // namespace zk
