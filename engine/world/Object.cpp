#include "Object.h"

#include "EventPath.h"
#include "GameManager.h"
#include "Geometry.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Match.h"
#include "NetworkManager.h"
#include "ResourceManager.h"
#include "PathFind.h"
#include "PathManager.h"
#include "SceneGraph.h"
#include "ToString.h"
#include "Utility.h"
#include "WorldManager.h"

#include <algorithm>  // std::min
#include <cctype>     // std::isdigit, std::isspace
#include <cfloat>     // FLT_MAX
#include <climits>    // INT_MAX
#include <cmath>      // std::hypot, std::isfinite
#include <cstdio>     // std::snprintf
#include <cstdlib>    // std::strtof
#include <new>        // std::nothrow
#include <vector>

namespace zk {

namespace {

// Ids are never reused within a process.
int next_id = 1;

// The manager that delivers event_type: input, game loop, network, or the world for the rest.
Manager &managerFor(const std::string &event_type) {
    if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT || event_type == TEXT_EVENT ||
        event_type == RESIZE_EVENT)
        return InputManager::getInstance();
    if (event_type == STEP_EVENT) return GameManager::getInstance();
    if (event_type == NETWORK_EVENT || event_type == KEYBOARD_NETWORK_EVENT ||
        event_type == MOUSE_NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT) {
        return NetworkManager::getInstance();
    }
    return WorldManager::getInstance();
}

SceneGraph &sceneGraph() { return WorldManager::getInstance().getSceneGraph(); }

}  // namespace

Object::Object()
    : id(next_id < INT_MAX ? next_id++ : next_id),
      type("(Undefined)"),
      is_active(true),
      is_visible(true),
      box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
      position(1, 1),
      direction(0, 0),
      speed(0),
      acceleration(0, 0),
      altitude(2),
      solidness(HARD),
      no_soft(false),
      event_count(0),
      p_path_find(nullptr),
      follow_path(false),
      avoid_collisions(false),
      in_world(false) {
    // A new object counts as changed in every attribute.
    for (bool &flag : modified) flag = true;
    shape.setType(UNDEFINED_SHAPE);
    in_world = WorldManager::getInstance().insertObject(this) == 0;
}

Object::~Object() {
    // Last registered first, so every manager sees its entries close up in order.
    for (int i = event_count - 1; i >= 0; i--)
        managerFor(event_name[i]).unregisterInterest(this, event_name[i]);
    event_count = 0;
    dropPathFind();
    // Searches heading for this object must not reach for it once it is gone.
    PathManager::getInstance().forgetObject(this);
    WorldManager::getInstance().removeObject(this);
}

bool Object::takesEvents() const { return isActive(); }

int Object::getId() const { return id; }

void Object::setId(int new_id) {
    if (new_id == id) return;
    // Ids handed out later must not collide with one set by hand. Nothing can be numbered above the
    // largest int, so that one leaves the counter alone rather than stop it there for good.
    if (new_id >= next_id && new_id < INT_MAX) next_id = new_id + 1;
    id = new_id;
    modified[ID] = true;
}

std::string Object::getType() const { return type; }

void Object::setType(std::string new_type) {
    // The type changes even when the scene graph could not refile the object: it has logged why.
    if (in_world) sceneGraph().updateType(this, new_type);
    type = new_type;
    modified[TYPE] = true;
}

Vector Object::getPosition() const { return position; }

int Object::setPosition(Vector new_position) {
    // A huge speed can carry a position past the float range: an infinite or NaN position would be
    // written out as text that reads back as 0, and would poison every box test.
    if (!std::isfinite(new_position.getX()) || !std::isfinite(new_position.getY())) {
        LogManager::getInstance().writeLog(
            "Object::setPosition(): Error! Position (%g, %g) of object %d is not finite; not moved.",
            new_position.getX(), new_position.getY(), id);
        return -1;
    }
    if (new_position == position) return 0;
    if (in_world) sceneGraph().updatePosition(this, new_position);
    position = new_position;
    modified[POSITION] = true;
    return 0;
}

Vector Object::getDirection() const { return direction; }

void Object::setDirection(Vector new_direction) { direction = new_direction; }

float Object::getSpeed() const { return speed; }

void Object::setSpeed(float new_speed) {
    speed = new_speed;
    modified[SPEED] = true;
}

Vector Object::getVelocity() const {
    Vector velocity = direction;
    velocity.scale(speed);
    return velocity;
}

void Object::setVelocity(Vector new_velocity) {
    // Acceleration can push a huge velocity past the float range; an infinite speed would be written
    // out as text that reads back as 0 and would carry the position off the float range next step.
    double x = new_velocity.getX(), y = new_velocity.getY();
    double magnitude = std::hypot(x, y);
    if (!(magnitude <= FLT_MAX)) {
        LogManager::getInstance().writeLog(
            "Object::setVelocity(): Error! Velocity (%g, %g) of object %d is not finite; kept as it was.", x,
            y, id);
        return;
    }
    speed = new_velocity.getMagnitude();
    direction = new_velocity;
    if (std::isfinite(speed)) {
        direction.normalize();
    } else {
        // The float length overflows above about 1.8e19 though the velocity itself fits.
        speed = static_cast<float>(magnitude);
        direction = Vector(static_cast<float>(x / magnitude), static_cast<float>(y / magnitude));
    }
    modified[SPEED] = true;
    modified[DIRECTION] = true;
}

Vector Object::getAcceleration() const { return acceleration; }

void Object::setAcceleration(Vector new_acceleration) {
    acceleration = new_acceleration;
    modified[ACCELERATION] = true;
}

Vector Object::predictPosition() const { return position + getVelocity(); }

void Object::applyAcceleration() {
    if (!acceleration) return;
    setVelocity(getVelocity() + acceleration);
}

void Object::faceToward(Vector target) {
    Vector toward = target - position;
    toward.normalize();
    if (!std::isfinite(toward.getX()) || !std::isfinite(toward.getY())) {
        // Points more than the float range apart: their difference overflows, not the direction.
        double dx = static_cast<double>(target.getX()) - position.getX();
        double dy = static_cast<double>(target.getY()) - position.getY();
        double length = std::hypot(dx, dy);
        toward = Vector(static_cast<float>(dx / length), static_cast<float>(dy / length));
    }
    setDirection(toward);
}

int Object::getAltitude() const { return altitude; }

int Object::setAltitude(int new_altitude) {
    if (new_altitude == altitude) return 0;
    if (new_altitude < 0 || new_altitude > MAX_ALTITUDE) {
        LogManager::getInstance().writeLog(
            "Object::setAltitude(): Altitude %d not in range [%d,%d].  Ignored.", new_altitude, 0,
            MAX_ALTITUDE);
        return -1;
    }
    if (in_world && sceneGraph().updateAltitude(this, new_altitude) == -1) return -1;
    altitude = new_altitude;
    modified[ALTITUDE] = true;
    return 0;
}

Solidness Object::getSolidness() const { return solidness; }

bool Object::isSolid() const { return solidness == HARD || solidness == SOFT; }

int Object::setSolidness(int new_solidness) {
    if (new_solidness == solidness) return 0;
    if (new_solidness != HARD && new_solidness != SOFT && new_solidness != SPECTRAL) {
        LogManager::getInstance().writeLog(
            "Object::setSolidness(): Solidness %d not one of HARD, SOFT or SPECTRAL.", new_solidness);
        return -1;
    }
    if (in_world && sceneGraph().updateSolidness(this, new_solidness) == -1) return -1;
    solidness = static_cast<Solidness>(new_solidness);
    modified[SOLIDNESS] = true;
    return 0;
}

bool Object::getNoSoft() const { return no_soft; }

void Object::setNoSoft(bool new_no_soft) {
    no_soft = new_no_soft;
    modified[NO_SOFT] = true;
}

bool Object::isActive() const { return is_active; }

int Object::setActive(bool active) {
    if (active == is_active) return 0;
    if (in_world && sceneGraph().updateActive(this, active) == -1) return -1;
    is_active = active;
    modified[ACTIVE] = true;
    return 0;
}

bool Object::isVisible() const { return is_visible; }

int Object::setVisible(bool visible) {
    if (visible == is_visible) return 0;
    if (in_world && sceneGraph().updateVisible(this, visible) == -1) return -1;
    is_visible = visible;
    modified[VISIBLE] = true;
    return 0;
}

Box Object::getBox() const { return box; }

void Object::setBox(Box new_box) {
    if (new_box == box) return;
    // Out and back in, so every set that holds the object sees the new box. An object outside the
    // world (built while it was stopped) has no sets to keep in step.
    if (in_world) {
        SceneGraph &scene_graph = sceneGraph();
        scene_graph.removeObject(this);
        box = new_box;
        scene_graph.insertObject(this);
    } else {
        box = new_box;
    }
    modified[BOX] = true;
}

void Object::fileBox(Box new_box) {
    if (in_world) sceneGraph().updateBox(this, new_box);
    box = new_box;
}

bool Object::getFollowPath() const { return follow_path; }

Path Object::getPath() const { return path; }

void Object::setPath(Path new_path) {
    path = new_path;
    modified[PATH] = true;
}

void Object::setFollowPath(bool new_follow_path) {
    follow_path = new_follow_path;
    // Also when following stops: the object keeps heading for the node it was making for.
    if (!path.isDone()) faceToward(path.getCurrent());
    modified[FOLLOW_PATH] = true;
}

Animation Object::getAnimation() const { return animation; }

void Object::setAnimation(Animation new_animation, bool set_box) {
    animation = new_animation;
    modified[ANIMATION] = true;
    if (set_box) {
        // Straight to the box, without refiling the object in every set; the spatial index is told.
        fileBox(animation.getBox());
        modified[BOX] = true;
    }
}

int Object::setSprite(std::string label) {
    Sprite *p_sprite = ResourceManager::getInstance().getSprite(label);
    if (!p_sprite) {
        LogManager::getInstance().writeLog("Object::setSprite(): Warning! Sprite '%s' not found",
                                           label.c_str());
        return -1;
    }
    // The animation keeps a modified flag of its own: ANIMATION is not marked here.
    animation.setSprite(p_sprite);
    setBox(animation.getBox());
    return 0;
}

Shape Object::getShape() const { return shape; }

void Object::setShape(Shape new_shape) {
    shape = new_shape;
    modified[SHAPE] = true;
}

PathFind *Object::getPathFind() const { return p_path_find.get(); }

void Object::dropPathFind() {
    if (!p_path_find) return;
    PathManager::getInstance().removePathFind(p_path_find.get());
    p_path_find.reset();
}

void Object::pathTo(Vector where) {
    dropPathFind();
    p_path_find.reset(new (std::nothrow) PathFind(this, position, where));
    if (!p_path_find) {
        LogManager::getInstance().writeLog(
            "Object::pathTo(): Error! Unable to allocate memory for PathFind.");
        return;
    }
    // A search that could not be set up is added all the same: it reports PATH_NOT_FOUND on its turn.
    PathManager::getInstance().addPathFind(p_path_find.get());
    if (follow_path) {
        // Not through setFollowPath: the object keeps its direction until the new path arrives.
        follow_path = false;
        modified[FOLLOW_PATH] = true;
    }
    setAvoidCollisions(true);
}

void Object::pathTo(Object *p_target) {
    if (!p_target) return;
    pathTo(p_target->getPosition());
    if (p_path_find) {
        p_path_find->setTarget(p_target);
    } else {
        LogManager::getInstance().writeLog("Object::pathTo(): path find not allocated!");
    }
}

void Object::followPath() {
    if (!follow_path) return;
    // Three quarters of a step: near enough to snap onto a node without overshooting it.
    const double snap_distance = static_cast<double>(3 * speed) / 4;
    while (!path.isDone()) {
        Vector node = path.getCurrent();
        float d = distance(position, node);
        if (d > snap_distance) {
            faceToward(node);
            return;
        }
        setPosition(node);
        path.advance();
        modified[PATH] = true;
    }
    setDirection(Vector(0, 0));
    setFollowPath(false);
}

bool Object::getAvoidCollisions() const { return avoid_collisions; }

void Object::setAvoidCollisions(bool new_avoid_collisions) {
    avoid_collisions = new_avoid_collisions;
    modified[AVOID_COLLISIONS] = true;
}

int Object::registerInterest(std::string event_type) {
    if (event_count == MAX_OBJ_EVENTS) {
        LogManager::getInstance().writeLog(
            "Object::registerInterest(): maximum (%d) reached, cannot register for event '%s'",
            MAX_OBJ_EVENTS, event_type.c_str());
        return -1;
    }
    if (managerFor(event_type).registerInterest(this, event_type) == -1) return -1;
    event_name.push_back(event_type);
    event_count++;
    modified[EVENTS] = true;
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
    event_name.erase(event_name.begin() + found);
    event_count--;
    modified[EVENTS] = true;
    return 0;
}

int Object::eventHandler(const Event *p_event) {
    if (!p_event || p_event->getType() != PATH_EVENT) return 0;
    const EventPath *p_path_event = dynamic_cast<const EventPath *>(p_event);
    if (!p_path_event) {
        LogManager::getInstance().writeLog(
            "Object::eventHandler(): Error! Dynamic cast to EventPath failed.");
        return 0;
    }
    if (p_path_event->getStatus() == PATH_FOUND) {
        setPath(p_path_event->getPath());
        setFollowPath(true);
    }
    // Found or not, the search is over.
    dropPathFind();
    return 1;
}

int Object::draw() {
    int result = animation.draw(position);
    if (shape.getType() != UNDEFINED_SHAPE) shape.draw(position);
    return result;
}

bool Object::isModified() const {
    LogManager &log = LogManager::getInstance();
    for (int i = 0; i < ATTR_COUNT; i++) {
        log.writeLog(20, "Object::isModified(): %d is %s", i, modified[i] ? "true" : "false");
        if (modified[i]) return true;
    }
    return false;
}

bool Object::isModified(ObjectAttribute attribute) const {
    if (static_cast<int>(attribute) < 0 || static_cast<int>(attribute) >= ATTR_COUNT) {
        LogManager::getInstance().writeLog("Object::isModified(): Error! attribute %d not in [0,%d].",
                                           static_cast<int>(attribute), ATTR_COUNT - 1);
        return false;
    }
    return modified[attribute];
}

void Object::setModified(ObjectAttribute attribute, bool new_modified) {
    if (static_cast<int>(attribute) < 0 || static_cast<int>(attribute) >= ATTR_COUNT) {
        LogManager::getInstance().writeLog("Object::setModified(): Error! attribute %d not in [0,%d].",
                                           static_cast<int>(attribute), ATTR_COUNT - 1);
        return;
    }
    modified[attribute] = new_modified;
}

void Object::giveBackId() {
    int old_id = id;
    setId(0);
    // Only the number handed out last can go back: an older one may have been given again since.
    if (old_id != 0 && old_id == next_id - 1) next_id--;
}

std::string Object::toString() const { return zk::toString(id) + ", " + type + ", " + position.toString(); }

}  // namespace zk
