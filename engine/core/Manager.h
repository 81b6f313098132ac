#pragma once

#include "Event.h"

#include <string>
#include <vector>

namespace zk {

class EventHandler;

// Most distinct event types one manager keeps interests for.
const int MAX_EVENTS = 100;

// Base of every engine manager: a start/stop state and per-event-type lists of interested objects
// (event handlers; an Object is one).
class Manager {
  public:
    virtual ~Manager();

    std::string getType() const;
    bool isStarted() const;

    // Whether this manager keeps interests in, and dispatches, event_type. The base accepts none.
    virtual bool isValid(std::string event_type) const;
    // Marks the manager started (warning when it already was). Returns 0; derived managers -1 on failure.
    virtual int startUp();
    // Marks the manager stopped (warning when it was not started).
    virtual void shutDown();

    // Adds p_o to the objects interested in event_type. Returns 0, or -1 when the type is not valid
    // here, the pointer is null, or MAX_EVENTS distinct types are already in use.
    int registerInterest(EventHandler *p_o, std::string event_type);
    // Removes one registration of p_o for event_type. Returns 0, or -1 when there was none.
    int unregisterInterest(EventHandler *p_o, std::string event_type);
    // Calls eventHandler of every active object interested in the event's type; returns how many.
    int onEvent(const Event *p_event) const;

  protected:
    Manager();
    void setType(std::string new_type);

  private:
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    std::string type;
    bool is_started;
    int event_list_count;
    std::string event_name[MAX_EVENTS];
    std::vector<EventHandler *> obj_list[MAX_EVENTS];
};

}  // namespace zk
