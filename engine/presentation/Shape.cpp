#include "Shape.h"

#include "Config.h"
#include "DisplayManager.h"
#include "LogManager.h"

#include <algorithm>  // std::min
#include <cmath>      // std::cos, std::sin

namespace zk {

namespace {

const int MOST_CORNERS = 10;

// The corners of a regular polygon of n points and radius 1 as sf::CircleShape places them (from
// the top, clockwise, around (1, 1)), worked out once for every point count a shape can have.
const Vector &unitCorner(int count, int index) {
    static Vector corners[MOST_CORNERS + 1][MOST_CORNERS];
    static bool ready = false;
    if (!ready) {
        static const float pi = 3.141592654f;
        for (int n = 3; n <= MOST_CORNERS; n++) {
            for (int i = 0; i < n; i++) {
                float angle = i * 2 * pi / n - pi / 2;
                corners[n][i] = Vector(std::cos(angle), std::sin(angle));
            }
        }
        ready = true;
    }
    return corners[count][index];
}

// The cell's smaller side in whole pixels. Before the display has started its counts are 0, so the
// configured window stands in for it rather than a division by zero.
float wholeCellSide() {
    DisplayManager &display = DisplayManager::getInstance();
    if (display.getHorizontal() > 0 && display.getVertical() > 0) {
        return static_cast<float>(static_cast<int>(std::min(charWidth(), charHeight())));
    }
    Config &config = Config::getInstance();
    if (config.getWindowHorizontalChars() <= 0 || config.getWindowVerticalChars() <= 0) return 0;
    float width = static_cast<float>(config.getWindowHorizontalPixels()) / config.getWindowHorizontalChars();
    float height = static_cast<float>(config.getWindowVerticalPixels()) / config.getWindowVerticalChars();
    return static_cast<float>(static_cast<int>(std::min(width, height)));
}

}  // namespace

Shape::Shape()
    : color(WHITE),
      r(255),
      g(255),
      b(255),
      type(CIRCLE),
      size(wholeCellSide() * Config::getInstance().getFontScale()),
      opacity(255) {}

Color Shape::getColor() const { return color; }

void Shape::setColor(Color new_color) { color = new_color; }

void Shape::setColor(unsigned char new_r, unsigned char new_g, unsigned char new_b) {
    color = CUSTOM;
    r = new_r;
    g = new_g;
    b = new_b;
}

unsigned char Shape::getR() const { return r; }

unsigned char Shape::getG() const { return g; }

unsigned char Shape::getB() const { return b; }

unsigned char Shape::getOpacity() const { return opacity; }

void Shape::setOpacity(unsigned char new_opacity) { opacity = new_opacity; }

float Shape::getSize() const { return size; }

void Shape::setSize(float new_size) { size = new_size; }

ShapeType Shape::getType() const { return type; }

int Shape::setType(ShapeType new_type) {
    if (new_type < UNDEFINED_SHAPE || new_type > TRIANGLE) {
        LogManager::getInstance().writeLog("Shape::setType(): Unknown shape type %d. Ignoring.",
                                           static_cast<int>(new_type));
        return -1;
    }
    type = new_type;
    return 0;
}

int Shape::getPointCount() const {
    switch (type) {
        case CIRCLE:
            // Written so that a NaN size lands on 3 instead of an undefined conversion.
            if (!(size >= 3)) return 3;
            if (size > 10) return 10;
            return static_cast<int>(size);
        case SQUARE: return 4;
        case TRIANGLE: return 3;
        default: return 0;
    }
}

int Shape::draw(Vector world_pos) {
    LogManager &log = LogManager::getInstance();
    DisplayManager &display = DisplayManager::getInstance();
    // Where there are no pixels the shape is one character of its figure at its cell; every display
    // keeps that cell, so that the screens of a window, a terminal and a headless run agree.
    char32_t ch = 0;
    switch (type) {
        case CIRCLE: ch = U'o'; break;
        case SQUARE: ch = U'#'; break;
        case TRIANGLE: ch = U'^'; break;
        default: break;
    }
    if (color != CUSTOM) colorToRGB(color, r, g, b);
    if (!display.isVisible()) {
        if (display.isStarted() && ch) display.drawCell(world_pos, ch, Rgb{r, g, b}, opacity);
        log.writeLog(5, "Shape::draw(): DisplayManager window not defined.");
        return -1;
    }
    if (!ch) return 0;
    Vector pixel_pos = spacesToPixels(worldToView(world_pos));
    // Radius, rotation and corner of the polygon's bounding square, as an sf::CircleShape would be
    // given them.
    float s = size;
    float radius = s / 2;
    float rotation = 0;
    float corner_x = pixel_pos.getX() - s / 2;
    float corner_y = pixel_pos.getY() - s / 2;
    if (type == CIRCLE) {
        radius = s;
    } else if (type == SQUARE) {
        float font_scale = Config::getInstance().getFontScale();
        if (!(font_scale > 0)) {
            log.writeLog("Shape::draw(): Error! font_scale %.2f cannot size a square.", font_scale);
            return -1;
        }
        radius = s / font_scale;
        rotation = 45;
        corner_x = pixel_pos.getX() + s / 2;
        corner_y = pixel_pos.getY() - s / 1.75f;
    }
    int count = getPointCount();
    Vector corners[MOST_CORNERS];
    if (rotation == 0) {
        // The transform below without its rotation, worked out directly: thousands of particles a
        // frame are circles.
        for (int i = 0; i < count; i++) {
            const Vector &unit = unitCorner(count, i);
            corners[i] = Vector(corner_x + (radius + unit.getX() * radius), corner_y + (radius + unit.getY() * radius));
        }
    } else {
        // Rotated about the bounding square's corner, then moved there, in the order and precision
        // a 2D transform matrix would work it out.
        float rad = rotation * 3.141592654f / 180.f;
        float cosine = std::cos(rad), sine = std::sin(rad);
        for (int i = 0; i < count; i++) {
            const Vector &unit = unitCorner(count, i);
            float x = radius + unit.getX() * radius, y = radius + unit.getY() * radius;
            corners[i] = Vector(cosine * x + -sine * y + corner_x, sine * x + cosine * y + corner_y);
        }
    }
    log.writeLog(20, "Shape::draw(): Drawing at (%.2f, %.2f)", pixel_pos.getX(), pixel_pos.getY());
    // Batched with the characters, in drawing order: one draw call for the whole frame.
    return display.drawShape(world_pos, corners, static_cast<size_t>(count), ch, Rgb{r, g, b}, opacity);
}

std::string toString(const Shape &shape) {
    switch (shape.getType()) {
        case CIRCLE: return "circle";
        case SQUARE: return "square";
        case TRIANGLE: return "triangle";
        default: return "undefined";
    }
}

}  // namespace zk
