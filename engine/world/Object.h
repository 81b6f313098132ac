#pragma once

#include "Event.h"
#include "Vector.h"

#include <string>

namespace zk {

// Most event types one object can be registered for.
const int MAX_OBJ_EVENTS = 100;

// Base class of everything in the game world. An object enters the world when constructed and is
// deleted only by the world manager (see WorldManager::markForDelete).
class Object {
  public:
    // Takes the next id and inserts the object into the world.
    Object();
    // Unregisters every interest and leaves the world.
    virtual ~Object();

    int getId() const;
    // Sets the id; later objects are numbered above it.
    void setId(int new_id);

    std::string getType() const;
    void setType(std::string new_type);

    Vector getPosition() const;
    // Moves the object, without collisions or events. Returns 0.
    virtual int setPosition(Vector new_position);

    bool isActive() const;
    // Inactive objects are neither moved, collided, drawn nor sent events. Returns 0.
    int setActive(bool active = true);
    bool isVisible() const;
    // Invisible objects are not drawn. Returns 0.
    int setVisible(bool visible = true);

    // Asks the manager that delivers event_type to send it to this object. Returns 0, or -1 when the
    // manager refuses or the object is registered for MAX_OBJ_EVENTS types already.
    int registerInterest(std::string event_type);
    // Withdraws one registration. Returns 0, or -1 when there was none.
    int unregisterInterest(std::string event_type);

    // Handles an event; returns 1 when handled, 0 when not. Games override it.
    virtual int eventHandler(const Event *p_event);
    // Draws the object. Returns 0 on success, -1 on failure.
    virtual int draw();

    // "id, type, (x,y)".
    std::string toString() const;

  private:
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    int id;
    std::string type;
    bool is_active;
    bool is_visible;
    Vector position;
    int event_count;
    std::string event_name[MAX_OBJ_EVENTS];
};

}  // namespace zk
