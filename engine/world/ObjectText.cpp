// An object as text and back: what serialize writes and deserialize reads, for networking and saved
// games. Kept apart from the object's behaviour (Object.cpp) as the format of its own.
#include "Object.h"

#include "LogManager.h"
#include "Match.h"
#include "ResourceManager.h"
#include "ToString.h"
#include "Utility.h"

#include <algorithm>  // std::min
#include <cctype>     // std::isdigit, std::isspace
#include <cfloat>     // FLT_MAX
#include <climits>    // INT_MAX
#include <cmath>      // std::isfinite
#include <cstdio>     // std::snprintf
#include <cstdlib>    // std::strtof
#include <string>
#include <vector>

namespace zk {

namespace {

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
                    s += key + escapeMatchValue(event_name[i]) + ",";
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
            case TYPE: s += item("type", escapeMatchValue(type)); break;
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

}  // namespace zk
