#pragma once

#include "Event.h"
#include "Vector.h"

namespace zk {

class Object;

// Sent by WorldManager::moveObject to both objects when a mover's box meets a solid object's box.
class EventCollision : public Event {
  public:
    // Position (0,0) and no objects.
    EventCollision();
    // p_o1 moved towards where and met p_o2.
    EventCollision(Object *p_o1, Object *p_o2, Vector where);

    // The moving object.
    Object *getObject1() const;
    void setObject1(Object *p_new_o1);
    // The object it ran into.
    Object *getObject2() const;
    void setObject2(Object *p_new_o2);
    // Where the mover was going.
    Vector getPosition() const;
    void setPosition(Vector new_pos);

  private:
    Vector position;
    Object *p_obj1;
    Object *p_obj2;
};

}  // namespace zk
