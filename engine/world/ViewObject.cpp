/*
 * Implements an on-screen text display, a label with an optional number and frame, whose position
 * is held in view coordinates and converted to world coordinates each time it is drawn. View
 * events whose tag equals the label change the number, so the label doubles as the address for
 * updates. Placement works in two ways: a named location computes a position from the view size,
 * while setting a position directly drops the named location. Changes to the label, number, frame,
 * color and place raise per-attribute flags, which serialize() uses to write only what changed and
 * clears as it writes. deserialize() reads the same keys back through the setters, so values that
 * differ raise the flags on the receiving object too.
 */
#include "ViewObject.h"

#include "DisplayManager.h"
#include "EventView.h"
#include "LogManager.h"
#include "Match.h"
#include "ToString.h"
#include "Utf8.h"
#include "Utility.h"
#include "WorldManager.h"

#include <algorithm>  // std::min, std::max
#include <climits>    // INT_MAX, INT_MIN
#include <cmath>      // std::round

namespace zk {

// All flags start raised, so the first serialize() with an empty attr writes the complete set of
// view attributes. setLocation() reads the world manager's view, so the starting position follows
// the view in force at construction.
ViewObject::ViewObject()
    : value(0),
      draw_value(true),
      border(true),
      color(COLOR_DEFAULT),
      location(UNDEFINED_LOCATION),
      background_color(UNDEFINED_COLOR),
      value_width(0) {
    for (bool &flag : view_modified) flag = true;
    setSolidness(SPECTRAL);
    setAltitude(MAX_ALTITUDE);
    setType("ViewObject");
    setLocation(TOP_CENTER);
    registerInterest(VIEW_EVENT);
}

std::string ViewObject::getViewString() const { return view_string; }

// The label is also what eventHandler() compares with an event's tag, so changing it changes which
// view events this object answers.
void ViewObject::setViewString(std::string new_view_string) {
    if (new_view_string == view_string) return;
    view_string = new_view_string;
    view_modified[VIEW_STRING] = true;
}

int ViewObject::getValue() const { return value; }

// An equal value returns before the flag is raised, so repeated events with the same number add
// nothing to the next serialize().
void ViewObject::setValue(int new_value) {
    if (new_value == value) return;
    value = new_value;
    view_modified[VALUE] = true;
}

bool ViewObject::getDrawValue() const { return draw_value; }

void ViewObject::setDrawValue(bool new_draw_value) { draw_value = new_draw_value; }

bool ViewObject::getBorder() const { return border; }

void ViewObject::setBorder(bool new_border) {
    if (new_border == border) return;
    border = new_border;
    view_modified[BORDER] = true;
    // The row of a named location depends on the border, since the frame needs one row above and
    // one below the text. Placing again shifts the text to fit; an object positioned by hand has
    // no named location and stays where it is.
    if (location != UNDEFINED_LOCATION) setLocation(location);
}

Color ViewObject::getColor() const { return color; }

Color ViewObject::getBackgroundColor() const { return background_color; }

// No flag goes with this: serialize() has no entry for the background color.
void ViewObject::setBackgroundColor(Color new_background_color) { background_color = new_background_color; }

int ViewObject::getValueWidth() const { return value_width; }

// Accepts 0 to MAX_VALUE_WIDTH inclusive; anything else returns -1 and keeps the old width. The
// width is a minimum that draw() pads to, and 0 turns padding off.
int ViewObject::setValueWidth(int new_value_width) {
    // Beyond a few dozen columns the box would only leave the screen.
    if (new_value_width < 0 || new_value_width > MAX_VALUE_WIDTH) {
        LogManager::getInstance().writeLog(
            "ViewObject::setValueWidth(): Warning! Value width out of range (%d). Ignored.", new_value_width);
        return -1;
    }
    value_width = new_value_width;
    return 0;
}

void ViewObject::setColor(Color new_color) {
    if (new_color == color) return;
    color = new_color;
    view_modified[COLOR] = true;
}

ViewObjectLocation ViewObject::getLocation() const { return location; }

// Treats the location as an index into a three by three table: the remainder by 3 picks the column
// and the quotient the row. The position is computed once, from the view at the time of the call.
void ViewObject::setLocation(ViewObjectLocation new_location) {
    if (new_location < TOP_LEFT || new_location > BOTTOM_RIGHT) {
        LogManager::getInstance().writeLog(
            "ViewObject::setLocation(): Warning! Location out of range (%d). Ignored.",
            static_cast<int>(new_location));
        return;
    }
    // The nine places are on the screen: the view plus the rows and columns left before it.
    WorldManager &world = WorldManager::getInstance();
    Box view = world.getView();
    float w = world.getViewOrigin().getX() + view.getHorizontal();
    float h = world.getViewOrigin().getY() + view.getVertical();
    // With w = 80 and h = 24 the columns fall at about 13.3, 40 and 66.7. The bottom row is 23
    // without a border and 22 with one, which leaves row 23 for the lower edge of the frame.
    const float columns[] = {w * 1 / 6, w * 3 / 6, w * 5 / 6};
    float x = new_location == CENTER_CENTER ? w / 2 : columns[new_location % 3];
    float y = 0;
    switch (new_location / 3) {
        case 0: y = border ? 1 : 0; break;
        case 1: y = border ? h / 2 : h / 2 - 1; break;
        default: y = border ? h - 2 : h - 1; break;
    }
    setPosition(Vector(x, y));
    // Must follow setPosition(), which resets location to UNDEFINED_LOCATION whenever the position
    // really changes. The flag is raised here as well because setPosition() returns early when the
    // position is already right.
    location = new_location;
    view_modified[LOCATION] = true;
}

// A real move detaches the object from its named location, so a later setBorder() will not snap it
// back. Setting the position it already has keeps the named location.
int ViewObject::setPosition(Vector new_position) {
    if (new_position == getPosition()) return 0;
    location = UNDEFINED_LOCATION;
    int result = Object::setPosition(new_position);
    view_modified[LOCATION] = true;
    return result;
}

// Returns 1 when the event was applied and 0 when it is addressed to another label. Events of
// other types are left to Object. A delta event adds to the value, any other replaces it.
int ViewObject::eventHandler(const Event *p_event) {
    if (p_event->getType() != VIEW_EVENT) return Object::eventHandler(p_event);
    const EventView *p_view = dynamic_cast<const EventView *>(p_event);
    if (!p_view || p_view->getTag() != view_string) return 0;
    if (!p_view->getDelta()) {
        setValue(p_view->getValue());
        return 1;
    }
    // Saturates at the int range rather than overflowing.
    long long sum = static_cast<long long>(value) + p_view->getValue();
    setValue(static_cast<int>(std::min<long long>(std::max<long long>(sum, INT_MIN), INT_MAX)));
    return 1;
}

namespace {

// The cell of the screen grid a view position falls in (as the grid rounds it): a display or a
// picture drawn there sits on whole cells in a window, as it does in a terminal, wherever its
// place divides the screen.
Vector onGrid(Vector view_pos) { return Vector(std::round(view_pos.getX()), std::round(view_pos.getY())); }

}  // namespace

int ViewObject::draw() {
    // With value 7 and value_width 3 the number becomes two spaces and a 7. A longer number such
    // as 12345 is kept whole and widens the box.
    std::string number = std::to_string(value);
    // Right-aligned in its columns, so that the box keeps its width as the value shrinks.
    if (static_cast<int>(number.size()) < value_width)
        number.insert(0, static_cast<size_t>(value_width) - number.size(), ' ');
    std::string text;
    if (border && draw_value) {
        text = " " + view_string + " " + number + " ";
    } else if (border) {
        text = " " + view_string + " ";
    } else if (draw_value) {
        text = view_string + " " + number;
    } else {
        text = view_string;
    }
    DisplayManager &display = DisplayManager::getInstance();
    // Rounding happens in view coordinates, before the conversion, so a column at 13.3 is drawn
    // from 13.
    Vector pos = viewToWorld(onGrid(getPosition()));
    bool painted = background_color != UNDEFINED_COLOR;
    auto drawRow = [&](Vector at, const std::string &row) {
        return painted ? display.drawString(at, row, CENTER_JUSTIFIED, color, background_color)
                       : display.drawString(at, row, CENTER_JUSTIFIED, color);
    };
    int result = drawRow(pos, text);
    if (border) {
        // The frame spans the text's characters, not its UTF-8 bytes.
        int length = static_cast<int>(decodeUtf8(text).size());
        std::string dashes(length, '-');
        result += drawRow(Vector(pos.getX(), pos.getY() - 1), dashes);
        result += drawRow(Vector(pos.getX(), pos.getY() + 1), dashes);
        // The bars stand just outside the text. For 9 characters centered on x, length / 2 is 4,
        // so they land at x - 5 and x + 5; for 8 characters they land at x - 5 and x + 4.
        float left = pos.getX() - length / 2 - 1;
        for (float x : {left, left + length + 1}) {
            result += painted ? display.drawCh(Vector(x, pos.getY()), '|', color, background_color)
                              : display.drawCh(Vector(x, pos.getY()), '|', color);
        }
    }
    return result;
}

int ViewObject::drawPicture() {
    // The animation is drawn from a copy and handed back so that its frame still advances.
    Animation animation = getAnimation();
    int result = animation.draw(viewToWorld(onGrid(getPosition())));
    setAnimation(animation, false);
    return result;
}

// Writes the attributes chosen by attr after those of Object: "ALL" takes everything, an empty
// attr takes those whose flag is raised, and otherwise attr lists selectors. Each selector
// includes its comma, so the last name in a list needs one too, as in "BORDER,COLOR,".
std::string ViewObject::serialize(std::string attr) {
    LogManager::getInstance().writeLog(25, "ViewObject::serialize(): attr is '%s'", attr.c_str());
    std::string s = Object::serialize(attr);
    struct Item {
        ViewObjectAttribute attribute;
        const char *selector;
        const char *key;
        std::string value;
    };
    // The keys must stay in step with the names deserialize() looks up. The label is the one free
    // text among the values, so it alone is escaped.
    const Item items[VIEW_ATTR_COUNT] = {
        {VIEW_STRING, "VIEW_STRING,", "view_string:", escapeMatchValue(view_string)},
        {VALUE, "VALUE,", "view_value:", zk::toString(value)},
        {BORDER, "BORDER,", "view_border:", zk::toString(border)},
        {COLOR, "COLOR,", "view_color:", zk::toString(static_cast<int>(color))},
        {LOCATION, "LOCATION,", "view_location:", zk::toString(static_cast<int>(location))},
        {DRAW_VALUE, "DRAW_VALUE,", "view_draw_value:", zk::toString(draw_value)},
    };
    for (const Item &it : items) {
        if (attr == "ALL" || (attr.empty() && view_modified[it.attribute]) ||
            attr.find(it.selector) != std::string::npos) {
            s += it.key + it.value + ",";
            // Cleared however the attribute was chosen, so a full or selective write also removes
            // it from the next changes-only write.
            view_modified[it.attribute] = false;
        }
    }
    return s;
}

int ViewObject::deserialize(std::string str) {
    int result = Object::deserialize(str);
    // As for Object: an empty text would be answered from another caller's table.
    if (str.empty()) return result;
    LogManager &log = LogManager::getInstance();
    // Object's reading leaves the matcher primed with str (the animation primes it again with it).
    match(str, "");
    // An empty result means there is nothing to apply, and the attribute keeps its current value.
    // The same holds for each key below.
    std::string found = match("", "view_string");
    if (!found.empty()) {
        log.writeLog(10, "ViewObject::deserialize(): view_string is %s", found.c_str());
        setViewString(found);
    }
    found = match("", "view_value");
    if (!found.empty()) {
        int new_value = leadingInt(found);
        log.writeLog(10, "ViewObject::deserialize(): value is %d", new_value);
        setValue(new_value);
    }
    found = match("", "view_border");
    if (!found.empty()) {
        log.writeLog(10, "ViewObject::deserialize(): border is %s", found.c_str());
        setBorder(found == "true");
    }
    found = match("", "view_color");
    if (!found.empty()) {
        int new_color = leadingInt(found);
        log.writeLog(10, "ViewObject::deserialize(): color is %d", new_color);
        setColor(static_cast<Color>(new_color));
    }
    // Read after the border, so that the row is worked out with the border just received.
    found = match("", "view_location");
    if (!found.empty()) {
        int new_location = leadingInt(found);
        log.writeLog(10, "ViewObject::deserialize(): location is %d", new_location);
        setLocation(static_cast<ViewObjectLocation>(new_location));
    }
    found = match("", "view_draw_value");
    if (!found.empty()) {
        log.writeLog(10, "ViewObject::deserialize(): draw_value is %s", found.c_str());
        setDrawValue(found == "true");
    }
    return result;
}

// Stops at the first raised flag, and asks Object only when no view attribute has changed.
bool ViewObject::isModified() const {
    LogManager &log = LogManager::getInstance();
    for (int i = 0; i < VIEW_ATTR_COUNT; i++) {
        log.writeLog(10, "ViewObject::isModified(): %d is %s", i, view_modified[i] ? "true" : "false");
        if (view_modified[i]) return true;
    }
    return Object::isModified();
}

bool ViewObject::isModified(ViewObjectAttribute attribute) const {
    if (attribute < 0 || attribute >= VIEW_ATTR_COUNT) return false;
    return view_modified[attribute];
}

// The range check keeps an attribute outside the view's own set from indexing past the flag array;
// such a call changes nothing.
void ViewObject::setModified(ViewObjectAttribute attribute, bool new_modified) {
    if (attribute < 0 || attribute >= VIEW_ATTR_COUNT) return;
    view_modified[attribute] = new_modified;
}

}  // namespace zk
