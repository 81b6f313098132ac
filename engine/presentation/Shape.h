#pragma once

#include "Color.h"
#include "Vector.h"

#include <string>

namespace zk {

// The figure a shape draws.
enum ShapeType : int {
    UNDEFINED_SHAPE = -1,
    CIRCLE = 0,
    SQUARE = 1,
    TRIANGLE = 2,
};

// A filled circle, square or triangle drawn in pixels at an object's position. Its default size
// comes from the character cell, so make shapes after the display manager has started.
class Shape {
  public:
    // A white, opaque circle as large as the cell's smaller side times the font scale.
    Shape();

    // The named colour, or CUSTOM.
    Color getColor() const;
    // Sets the named colour (CUSTOM uses the stored components).
    void setColor(Color new_color);
    // Sets the colour to CUSTOM with the components r, g, b.
    void setColor(unsigned char new_r, unsigned char new_g, unsigned char new_b);
    // The colour components; a named colour writes its own into them when drawn.
    unsigned char getR() const;
    unsigned char getG() const;
    unsigned char getB() const;
    // Alpha of the fill, 255 opaque.
    unsigned char getOpacity() const;
    void setOpacity(unsigned char new_opacity);
    // Size of the figure in pixels.
    float getSize() const;
    void setSize(float new_size);
    // The figure.
    ShapeType getType() const;
    // Sets the figure. Returns 0, or -1 (logged, type unchanged) for an unknown type.
    int setType(ShapeType new_type);
    // The number of corners the figure is drawn with: 3 to 10 for a circle, 4 for a square, 3 for a
    // triangle, 0 for an undefined shape.
    int getPointCount() const;

    // Draws the figure into the window at the world position; in a terminal, one character of the
    // figure ('o', '#', '^') in its colour at the nearest cell. Returns 0 (also for an undefined
    // shape, which draws nothing), or -1 when there is no display to show it (headless, where its character
    // still reaches the screen's cell, or before start-up) or the font scale is not positive.
    int draw(Vector world_pos);

  private:
    Color color;
    unsigned char r, g, b;
    ShapeType type;
    float size;
    unsigned char opacity;
};

// The name of the shape's figure: "circle", "square", "triangle", or "undefined".
std::string toString(const Shape &shape);

}  // namespace zk
