/*
 * Holds an animation's frames in an array sized once at construction, with the colour, size,
 * slowdown and transparency that go with them. Frames are appended in order through addFrame, and
 * both draw overloads fetch theirs through getFrame, so one range check covers reading and
 * drawing. The width and height set here are not compared with the frames added.
 */
#include "Sprite.h"

#include "LogManager.h"
#include "Utf8.h"

#include <new>  // std::nothrow

namespace zk {

Sprite::Sprite(int max_frames)
    : width(0),
      height(0),
      max_frame_count(max_frames),
      frame_count(0),
      color(COLOR_DEFAULT),
      slowdown(1),
      transparency(0),
      frame(nullptr),
      label("[Undefined]") {
    // An unchecked count from a sprite file must neither throw nor ask for gigabytes.
    if (max_frames >= 0 && max_frames <= MAX_SPRITE_FRAMES) frame.reset(new (std::nothrow) Frame[max_frames]);
    // Zero frames is no error: new Frame[0] yields a non-null pointer, so only a refused count or
    // a failed allocation ends up here.
    if (!frame) {
        LogManager::getInstance().writeLog("Sprite::Sprite(): Error! Unable to allocate %d frames.",
                                           max_frames);
        // With no capacity, addFrame returns -1 before touching the null array, and frame_count
        // stays 0, so getFrame never indexes it either.
        max_frame_count = 0;
    }
}

Sprite::~Sprite() = default;

int Sprite::addFrame(Frame new_frame) {
    if (frame_count >= max_frame_count) return -1;
    frame[frame_count] = new_frame;
    frame_count++;
    return 0;
}

Frame Sprite::getFrame(int frame_number) const {
    // Checked against the frames added, not the capacity: with 2 of 5 added, number 2 already
    // gives a default Frame.
    if (frame_number < 0 || frame_number >= frame_count) return Frame();
    return frame[frame_number];
}

int Sprite::getFrameCount() const { return frame_count; }

int Sprite::getWidth() const { return width; }

void Sprite::setWidth(int new_width) { width = new_width; }

int Sprite::getHeight() const { return height; }

void Sprite::setHeight(int new_height) { height = new_height; }

Color Sprite::getColor() const { return color; }

void Sprite::setColor(Color new_color) { color = new_color; }

int Sprite::getSlowdown() const { return slowdown; }

void Sprite::setSlowdown(int new_sprite_slowdown) { slowdown = new_sprite_slowdown; }

char32_t Sprite::getTransparency() const { return transparency; }

void Sprite::setTransparency(char32_t new_transparency) { transparency = new_transparency; }

// A plain char literal such as '#' promotes to int and picks this overload; U'#' picks the one
// above, which stores the code unconverted.
void Sprite::setTransparency(int new_transparency) { transparency = codeOfChar(new_transparency); }

std::string Sprite::getLabel() const { return label; }

void Sprite::setLabel(std::string new_label) { label = new_label; }

int Sprite::draw(int frame_number, Vector position, char32_t transparent) const {
    return getFrame(frame_number).draw(position, color, transparent);
}

int Sprite::draw(int frame_number, Vector position, int transparent) const {
    return getFrame(frame_number).draw(position, color, transparent);
}

}  // namespace zk
