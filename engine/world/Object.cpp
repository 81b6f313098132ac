#include "Object.h"

#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "NetworkManager.h"
#include "ToString.h"
#include "WorldManager.h"

namespace zk {

namespace {

// Ids are never reused within a process.
int next_id = 1;

// The manager that delivers event_type: input, game loop, network, or the world for the rest.
Manager &managerFor(const std::string &event_type) {
    if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT) return InputManager::getInstance();
    if (event_type == STEP_EVENT) return GameManager::getInstance();
    if (event_type == NETWORK_EVENT || event_type == KEYBOARD_NETWORK_EVENT ||
        event_type == MOUSE_NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT) {
        return NetworkManager::getInstance();
    }
    return WorldManager::getInstance();
}

}  // namespace

Object::Object()
    : id(next_id++), type("(Undefined)"), is_active(true), is_visible(true), position(1, 1), event_count(0) {
    WorldManager::getInstance().insertObject(this);
}

Object::~Object() {
    // Last registered first, so every manager sees its entries close up in order.
    for (int i = event_count - 1; i >= 0; i--)
        managerFor(event_name[i]).unregisterInterest(this, event_name[i]);
    event_count = 0;
    WorldManager::getInstance().removeObject(this);
}

int Object::getId() const { return id; }

void Object::setId(int new_id) {
    if (new_id == id) return;
    if (new_id >= next_id) next_id = new_id + 1;
    id = new_id;
}

std::string Object::getType() const { return type; }

void Object::setType(std::string new_type) { type = new_type; }

Vector Object::getPosition() const { return position; }

int Object::setPosition(Vector new_position) {
    position = new_position;
    return 0;
}

bool Object::isActive() const { return is_active; }

int Object::setActive(bool active) {
    is_active = active;
    return 0;
}

bool Object::isVisible() const { return is_visible; }

int Object::setVisible(bool visible) {
    is_visible = visible;
    return 0;
}

int Object::registerInterest(std::string event_type) {
    if (event_count == MAX_OBJ_EVENTS) {
        LogManager::getInstance().writeLog(
            "Object::registerInterest(): maximum (%d) reached, cannot register for event '%s'",
            MAX_OBJ_EVENTS, event_type.c_str());
        return -1;
    }
    if (managerFor(event_type).registerInterest(this, event_type) == -1) return -1;
    event_name[event_count++] = event_type;
    return 0;
}

int Object::unregisterInterest(std::string event_type) {
    int found = -1;
    for (int i = 0; i < event_count && found == -1; i++) {
        if (event_name[i] == event_type) found = i;
    }
    if (found == -1) {
        LogManager::getInstance().writeLog(
            "Object::unregisterInterest(): event '%s' not previously registered", event_type.c_str());
        return -1;
    }
    if (managerFor(event_type).unregisterInterest(this, event_type) == -1) return -1;
    for (int i = found; i < event_count - 1; i++) event_name[i] = event_name[i + 1];
    event_count--;
    event_name[event_count].clear();
    return 0;
}

int Object::eventHandler(const Event *) { return 0; }

int Object::draw() { return 0; }

std::string Object::toString() const { return zk::toString(id) + ", " + type + ", " + position.toString(); }

}  // namespace zk
