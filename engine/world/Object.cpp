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

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The longest leading part of text that reads as a decimal number (blanks and a sign first, digits
// with an optional point, then an optional exponent), 0 when there is none. Words such as "inf" or
// "nan" are not numbers here, and an overflow stays the largest float rather than infinity, so no
// text can put a non-finite value into an object.
float leadingFloat(const std::string &text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) i++;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) i++;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) i++, digits++;
    if (i < text.size() && text[i] == '.') {
        i++;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) i++, digits++;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) e++;
        if (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
            while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) e++;
            i = e;
        }
    }
    std::string number = text.substr(start, i - start);
    float value = std::strtof(number.c_str(), nullptr);
    if (!std::isfinite(value)) return value < 0 ? -FLT_MAX : FLT_MAX;
    return value;
}

// The pieces of text between separators, skipping empty ones, as the matcher splits; with
// skip_blank, pieces holding nothing but whitespace are skipped too (the matcher never sees them).
std::vector<std::string> split(const std::string &text, char separator, bool skip_blank) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        bool blank = true;
        for (char c : piece) blank = blank && isBlank(c);
        if (!piece.empty() && !(skip_blank && blank)) pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

std::string stripped(const std::string &text) {
    std::string out;
    for (char c : text)
        if (!isBlank(c)) out += c;
    return out;
}

std::string trimmed(const std::string &text) {
    size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first])) first++;
    while (last > first && isBlank(text[last - 1])) last--;
    return text.substr(first, last - first);
}

// The value that the matcher finds under key in str, but with the blanks inside it kept (only
// those around it are dropped): a path's nodes hold a blank between x and y, which the matcher
// would remove. Same items, same first-key-wins rule, same end of parsing at an item of colons.
std::string valueKeepingBlanks(const std::string &str, const std::string &key) {
    for (const std::string &item : split(str, ',', true)) {
        std::vector<std::string> parts = split(item, ':', true);
        if (parts.empty()) break;
        if (stripped(parts[0]) != key) continue;
        return parts.size() > 1 ? trimmed(parts[1]) : "";
    }
    return "";
}

// The names written and read for the object's attributes, in writing order (which is not the
// numbering of ObjectAttribute).
struct AttributeName {
    ObjectAttribute attribute;
    const char *name;
};
const AttributeName WRITE_ORDER[ATTR_COUNT] = {
    {ID, "ID"},
    {ACTIVE, "ACTIVE"},
    {VISIBLE, "VISIBLE"},
    {EVENTS, "EVENTS"},
    {BOX, "BOX"},
    {POSITION, "POSITION"},
    {TYPE, "TYPE"},
    {ANIMATION, "ANIMATION"},
    {ALTITUDE, "ALTITUDE"},
    {SOLIDNESS, "SOLIDNESS"},
    {NO_SOFT, "NO_SOFT"},
    {DIRECTION, "DIRECTION"},
    {SPEED, "SPEED"},
    {ACCELERATION, "ACCELERATION"},
    {SHAPE, "SHAPE"},
    {FOLLOW_PATH, "FOLLOW_PATH"},
    {PATH, "PATH"},
    {AVOID_COLLISIONS, "AVOID_COLLISIONS"},
};

std::string item(const std::string &key, const std::string &value) { return key + ":" + value + ","; }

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

PathFind *Object::getPathFind() const { return p_path_find; }

void Object::dropPathFind() {
    if (!p_path_find) return;
    PathManager::getInstance().removePathFind(p_path_find);
    delete p_path_find;
    p_path_find = nullptr;
}

void Object::pathTo(Vector where) {
    dropPathFind();
    p_path_find = new (std::nothrow) PathFind(this, position, where);
    if (!p_path_find) {
        LogManager::getInstance().writeLog(
            "Object::pathTo(): Error! Unable to allocate memory for PathFind.");
        return;
    }
    // A search that could not be set up is added all the same: it reports PATH_NOT_FOUND on its turn.
    PathManager::getInstance().addPathFind(p_path_find);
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

std::string Object::serialize(std::string attr) {
    LogManager &log = LogManager::getInstance();
    log.writeLog(20, "Object::serialize(): attr is '%s'", attr.c_str());
    if (!attr.empty() && attr != "ALL" && attr.back() != ',') {
        log.writeLog("Object::serialize(): Warning! Attribute '%s' missing trailing ','", attr.c_str());
    }
    std::string s;
    for (const AttributeName &entry : WRITE_ORDER) {
        ObjectAttribute a = entry.attribute;
        bool chosen = attr == "ALL" || (attr.empty() && isModified(a)) ||
                      attr.find(std::string(entry.name) + ",") != std::string::npos;
        if (!chosen) continue;
        switch (a) {
            case ID: s += item("id", zk::toString(id)); break;
            case ACTIVE: s += item("is_active", zk::toString(is_active)); break;
            case VISIBLE: s += item("is_visible", zk::toString(is_visible)); break;
            case EVENTS:
                s += item("event_count", zk::toString(event_count));
                for (int i = 0; i < event_count; i++) {
                    char key[32];
                    std::snprintf(key, sizeof key, "event_name[%d]:", i);
                    s += key + event_name[i] + ",";
                }
                break;
            case BOX:
                s += item("box-corner-x", zk::toString(box.getCorner().getX()));
                s += item("box-corner-y", zk::toString(box.getCorner().getY()));
                s += item("box-horizontal", zk::toString(box.getHorizontal()));
                s += item("box-vertical", zk::toString(box.getVertical()));
                break;
            case POSITION:
                s += item("pos-x", zk::toString(position.getX()));
                s += item("pos-y", zk::toString(position.getY()));
                break;
            case TYPE: s += item("type", type); break;
            // The animation writes itself only when it changed since it last did.
            case ANIMATION: s += animation.serialize(""); break;
            case ALTITUDE: s += item("altitude", zk::toString(altitude)); break;
            case SOLIDNESS: s += item("solidness", zk::toString(static_cast<int>(solidness))); break;
            case NO_SOFT: s += item("no_soft", zk::toString(no_soft)); break;
            case DIRECTION:
                s += item("x_direction", zk::toString(direction.getX()));
                s += item("y_direction", zk::toString(direction.getY()));
                break;
            case SPEED: s += item("speed", zk::toString(speed)); break;
            case ACCELERATION:
                s += item("x_acceleration", zk::toString(acceleration.getX()));
                s += item("y_acceleration", zk::toString(acceleration.getY()));
                break;
            case SHAPE:
                s += item("shape", zk::toString(static_cast<int>(shape.getType())));
                s += item("size", zk::toString(shape.getSize()));
                s += item("color", zk::toString(static_cast<int>(shape.getColor())));
                s += item("opacity", zk::toString(static_cast<int>(shape.getOpacity())));
                break;
            case FOLLOW_PATH: s += item("follow_path", zk::toString(follow_path)); break;
            case PATH:
                s += item("path", zk::toString(path));
                s += item("path_index", zk::toString(path.getIndex()));
                break;
            case AVOID_COLLISIONS: s += item("avoid_collisions", zk::toString(avoid_collisions)); break;
        }
        setModified(a, false);
    }
    return s;
}

int Object::deserialize(std::string str) {
    // The matcher answers an empty text from whatever it parsed last, for any caller: an empty text
    // has nothing of this object's to apply.
    if (str.empty()) return 0;
    LogManager &log = LogManager::getInstance();
    match(str, "");
    std::string value;

    value = match("", "id");
    if (!value.empty()) {
        int new_id = leadingInt(value);
        log.writeLog(20, "Object::deserialize(): id is %d", new_id);
        setId(new_id);
    }
    value = match("", "is_active");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): is_active is %s", value.c_str());
        setActive(value == "true");
    }
    value = match("", "is_visible");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): is_visible is %s", value.c_str());
        setVisible(value == "true");
    }

    value = match("", "event_count");
    if (!value.empty()) {
        for (int i = event_count - 1; i >= 0; i--) unregisterInterest(event_name[i]);
        int count = leadingInt(value);
        log.writeLog(20, "Object::deserialize(): event_count is %d", count);
        // No object holds more registrations than this; a larger count would only make the reader
        // look for names that could never be registered.
        if (count > MAX_OBJ_EVENTS) {
            log.writeLog("Object::deserialize(): Warning! event_count %d more than %d, reading %d.", count,
                         MAX_OBJ_EVENTS, MAX_OBJ_EVENTS);
            count = MAX_OBJ_EVENTS;
        }
        for (int i = 0; i < count; i++) {
            char key[32];
            std::snprintf(key, sizeof key, "event_name[%d]", i);
            std::string name = match("", key);
            if (name.empty()) continue;
            log.writeLog(20, "Object::deserialize(): event_name[%d] is '%s'", i, name.c_str());
            registerInterest(name);
        }
    }

    // The box is read as floats: whole numbers would turn every sprite's box (corner -0.5, extents
    // 0.99) into something else on the way back.
    {
        const char *keys[4] = {"box-corner-x", "box-corner-y", "box-horizontal", "box-vertical"};
        float numbers[4] = {0, 0, 0, 0};
        int found = 0;
        for (int k = 0; k < 4; k++) {
            value = match("", keys[k]);
            if (value.empty()) continue;
            numbers[k] = leadingFloat(value);
            log.writeLog(20, "Object::deserialize(): %s is %.2f", keys[k], numbers[k]);
            found++;
        }
        if (found == 4) {
            setBox(Box(Vector(numbers[0], numbers[1]), numbers[2], numbers[3]));
        } else {
            // Part of a box is a fault in the text; no box at all is only a text about other things.
            const char *line = "Object::deserialize(): box not complete, so ignoring.";
            if (found > 0) {
                log.writeLog("%s", line);
            } else {
                log.writeLog(20, "%s", line);
            }
        }
    }

    {
        std::string x_text = match("", "pos-x");
        std::string y_text = match("", "pos-y");
        float x = 0, y = 0;
        if (!x_text.empty()) {
            x = leadingFloat(x_text);
            log.writeLog(20, "Object::deserialize(): pos-x is %.2f", x);
        }
        if (!y_text.empty()) {
            y = leadingFloat(y_text);
            log.writeLog(20, "Object::deserialize(): pos-y is %.2f", y);
        }
        if (!x_text.empty() && !y_text.empty()) {
            setPosition(Vector(x, y));
        } else {
            const char *line = "Object::deserialize(): position not complete, so ignoring.";
            if (!x_text.empty() || !y_text.empty()) {
                log.writeLog("%s", line);
            } else {
                log.writeLog(20, "%s", line);
            }
        }
    }

    value = match("", "type");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): type is %s", value.c_str());
        setType(value);
    }

    // Primes the matcher again with the same text.
    animation.deserialize(str);

    value = match("", "altitude");
    if (!value.empty()) {
        int new_altitude = leadingInt(value);
        log.writeLog(20, "Object::deserialize(): altitude is %d", new_altitude);
        setAltitude(new_altitude);
    }
    value = match("", "solidness");
    if (!value.empty()) {
        int new_solidness = leadingInt(value);
        log.writeLog(20, "Object::deserialize(): solidness is %d", new_solidness);
        setSolidness(new_solidness);
    }
    value = match("", "no_soft");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): no_soft is %s", value.c_str());
        setNoSoft(value == "true");
    }
    value = match("", "x_direction");
    if (!value.empty()) {
        float x = leadingFloat(value);
        log.writeLog(20, "Object::deserialize(): x_direction is %.2f", x);
        setDirection(Vector(x, direction.getY()));
    }
    value = match("", "y_direction");
    if (!value.empty()) {
        float y = leadingFloat(value);
        log.writeLog(20, "Object::deserialize(): y_direction is %.2f", y);
        setDirection(Vector(direction.getX(), y));
    }
    value = match("", "speed");
    if (!value.empty()) {
        float new_speed = leadingFloat(value);
        log.writeLog(20, "Object::deserialize(): speed is %.2f", new_speed);
        setSpeed(new_speed);
    }
    value = match("", "x_acceleration");
    if (!value.empty()) {
        float x = leadingFloat(value);
        log.writeLog(20, "Object::deserialize(): x_acceleration is %.2f", x);
        setAcceleration(Vector(x, acceleration.getY()));
    }
    value = match("", "y_acceleration");
    if (!value.empty()) {
        float y = leadingFloat(value);
        log.writeLog(20, "Object::deserialize(): y_acceleration is %.2f", y);
        setAcceleration(Vector(acceleration.getX(), y));
    }

    {
        Shape new_shape = shape;
        int found = 0;
        value = match("", "shape");
        if (!value.empty()) {
            log.writeLog(20, "Object::deserialize(): shape is '%s'", value.c_str());
            new_shape.setType(static_cast<ShapeType>(leadingInt(value)));
            found++;
        }
        value = match("", "size");
        if (!value.empty()) {
            log.writeLog(20, "Object::deserialize(): size is '%s'", value.c_str());
            new_shape.setSize(leadingFloat(value));
            found++;
        }
        value = match("", "color");
        if (!value.empty()) {
            log.writeLog(20, "Object::deserialize(): color is '%s'", value.c_str());
            new_shape.setColor(static_cast<Color>(leadingInt(value)));
            found++;
        }
        value = match("", "opacity");
        if (!value.empty()) {
            log.writeLog(20, "Object::deserialize(): opacity is '%s'", value.c_str());
            int new_opacity = leadingInt(value);
            if (new_opacity < 0 || new_opacity > 255) {
                log.writeLog("Object::deserialize(): Warning! opacity %d not in [0,255], kept in range.",
                             new_opacity);
                new_opacity = std::min(std::max(new_opacity, 0), 255);
            }
            new_shape.setOpacity(static_cast<unsigned char>(new_opacity));
            found++;
        }
        if (found == 4) setShape(new_shape);
    }

    // The nodes are "x y|" with a blank inside, which the matcher would strip: the value is taken
    // from the text itself, with the blanks kept. The matcher still decides whether there is one.
    if (!match("", "path").empty()) {
        std::string nodes_text = valueKeepingBlanks(str, "path");
        std::vector<Vector> nodes;
        size_t start = 0;
        size_t bar;
        while ((bar = nodes_text.find('|', start)) != std::string::npos) {
            std::string node = trimmed(nodes_text.substr(start, bar - start));
            size_t blank = 0;
            while (blank < node.size() && !isBlank(node[blank])) blank++;
            if (blank == node.size()) {
                std::string rest = nodes_text.substr(start);
                log.writeLog("Object::deserialize(): malformed node %s.", rest.c_str());
                log.writeLog("\tNot added.");
                break;
            }
            nodes.push_back(Vector(leadingFloat(node.substr(0, blank)), leadingFloat(node.substr(blank))));
            start = bar + 1;
        }
        Path new_path;
        new_path.setNodes(nodes);
        setPath(new_path);
    }
    // After the nodes: a copy part-way along its path goes on from where the original was.
    value = match("", "path_index");
    if (!value.empty()) {
        int new_index = leadingInt(value);
        log.writeLog(20, "Object::deserialize(): path_index is %d", new_index);
        int node_count = static_cast<int>(path.getNodes().size());
        if (new_index == node_count && node_count > 0) {
            // A path that was finished: its cursor stands past the last node.
            path.setIndex(node_count - 1);
            path.advance();
            modified[PATH] = true;
        } else if (path.setIndex(new_index) == 0) {
            modified[PATH] = true;
        } else if (new_index != 0) {
            log.writeLog("Object::deserialize(): Warning! path_index %d not in [0,%d]; ignored.", new_index,
                         node_count);
        }
    }

    value = match("", "follow_path");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): follow_path is %s", value.c_str());
        setFollowPath(value == "true");
    }
    value = match("", "avoid_collisions");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): avoid_collisions is %s", value.c_str());
        setAvoidCollisions(value == "true");
    }
    return 0;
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
