#pragma once

#include "Color.h"
#include "Object.h"

#include <string>

namespace zk {

// The nine screen places of a view object; UNDEFINED_LOCATION after a direct setPosition.
enum ViewObjectLocation : int {
    UNDEFINED_LOCATION = -1,
    TOP_LEFT,
    TOP_CENTER,
    TOP_RIGHT,
    CENTER_LEFT,
    CENTER_CENTER,
    CENTER_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_CENTER,
    BOTTOM_RIGHT,
};

// The view attributes' modified flags, and their selector words in serialization.
enum ViewObjectAttribute : int {
    VIEW_STRING,
    VALUE,
    BORDER,
    COLOR,
    LOCATION,
    DRAW_VALUE,
};

const int VIEW_ATTR_COUNT = 6;

// Most columns a view object's value may be padded to (setValueWidth).
const int MAX_VALUE_WIDTH = 32;

// A heads-up display item: a label and a value drawn at a fixed place on the screen, above the
// world. Its position is in view cells. Every "zk-view" event tagged with its label changes the value.
class ViewObject : public Object {
  public:
    // Spectral, at the top altitude, type "ViewObject", at TOP_CENTER, registered for "zk-view".
    ViewObject();

    std::string getViewString() const;
    void setViewString(std::string new_view_string);
    int getValue() const;
    void setValue(int new_value);
    bool getDrawValue() const;
    // Stores the flag only: it is not marked modified and the object is not placed again.
    void setDrawValue(bool new_draw_value = true);
    bool getBorder() const;
    // The row depends on the border, so a located object is placed again.
    void setBorder(bool new_border);
    Color getColor() const;
    void setColor(Color new_color);
    // The colour the text's and border's cells are painted in; UNDEFINED_COLOR (the default) leaves
    // them in the window's colour.
    Color getBackgroundColor() const;
    void setBackgroundColor(Color new_background_color);
    // Columns the value takes at the least, padded with blanks on its left (0, the default: its
    // digits only), so that the box keeps its width when the value loses a digit. Returns 0, or -1
    // (with a log line, nothing changed) for a width outside 0 to MAX_VALUE_WIDTH.
    int getValueWidth() const;
    int setValueWidth(int new_value_width);
    ViewObjectLocation getLocation() const;
    // Places the object at one of the nine screen places of the current view; a value outside
    // 0 to 8 is logged and ignored.
    void setLocation(ViewObjectLocation new_location);

    // Places the object at a view position by hand (its location becomes UNDEFINED_LOCATION).
    int setPosition(Vector new_position) override;
    // Applies "zk-view" events carrying its label (returns 1); other events go to Object's handler.
    int eventHandler(const Event *p_event) override;
    // Draws the label and value centred on its place, framed when it has a border. Returns 0, or
    // the (negative) sum of the failed drawing calls.
    int draw() override;

    // Object's items for attr, then the view items it chooses ("VIEW_STRING,", "VALUE,", "BORDER,",
    // "COLOR,", "LOCATION,", "DRAW_VALUE,"), clearing the flags of what it writes.
    std::string serialize(std::string attr) override;
    // Object's reading of str, then the view items through the setters. Returns what Object's gave.
    int deserialize(std::string str) override;

    // Whether any view attribute, or else any object attribute, changed since it was serialized.
    bool isModified() const override;
    using Object::isModified;
    // Whether one view attribute changed since it was serialized.
    bool isModified(ViewObjectAttribute attribute) const;

  protected:
    // Sets or clears one view attribute's modified flag.
    void setModified(ViewObjectAttribute attribute, bool new_modified);
    using Object::setModified;
    // Draws the object's sprite instead of a label, centred on its view position, so that the
    // picture stays in place on the screen wherever the view stands. Returns what the sprite's
    // drawing returns.
    int drawPicture();

  private:
    std::string view_string;
    int value;
    bool draw_value;
    bool border;
    Color color;
    ViewObjectLocation location;
    bool view_modified[VIEW_ATTR_COUNT];
    Color background_color;
    int value_width;
};

}  // namespace zk
