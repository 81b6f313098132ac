/*
 * Carries a collision's two object pointers and a position from sender to receiver. The pointers
 * are borrowed: nothing here deletes them, and they are null after default construction.
 */
#include "EventCollision.h"

namespace zk {

EventCollision::EventCollision() : position(0, 0), p_obj1(nullptr), p_obj2(nullptr) {
    setType(COLLISION_EVENT);
}

// The base constructor has already set the undefined type, so the body replaces it.
EventCollision::EventCollision(Object *p_o1, Object *p_o2, Vector where)
    : position(where), p_obj1(p_o1), p_obj2(p_o2) {
    setType(COLLISION_EVENT);
}

Object *EventCollision::getObject1() const { return p_obj1; }

void EventCollision::setObject1(Object *p_new_o1) { p_obj1 = p_new_o1; }

Object *EventCollision::getObject2() const { return p_obj2; }

void EventCollision::setObject2(Object *p_new_o2) { p_obj2 = p_new_o2; }

Vector EventCollision::getPosition() const { return position; }

void EventCollision::setPosition(Vector new_pos) { position = new_pos; }

}  // namespace zk
