#pragma once

#include "Color.h"
#include "Frame.h"
#include "Vector.h"

#include <memory>
#include <string>

namespace zk {

// Largest number of frames a sprite accepts: a larger request is refused like a failed allocation.
const int MAX_SPRITE_FRAMES = 1000000;

// A labelled, fixed-capacity sequence of frames sharing one size, colour, slowdown and
// transparency character. Owned by the resource manager and handled by pointer.
class Sprite {
  public:
    // A sprite with room for max_frames frames. When they cannot be allocated (or max_frames is
    // negative or above MAX_SPRITE_FRAMES) it logs an error and has room for none.
    explicit Sprite(int max_frames);
    // Releases the frames.
    ~Sprite();

    // Copies frame into the next free slot. Returns 0, or -1 (nothing logged) when the sprite is full.
    int addFrame(Frame new_frame);
    // A copy of frame number frame_number, or the empty frame when the number is out of range.
    Frame getFrame(int frame_number) const;
    // Frames added so far.
    int getFrameCount() const;

    // Size of every frame, colour of every character, draws per frame, the character not drawn
    // (0: none) and the label the sprite is found by. Plain accessors without checks.
    int getWidth() const;
    void setWidth(int new_width);
    int getHeight() const;
    void setHeight(int new_height);
    Color getColor() const;
    void setColor(Color new_color);
    int getSlowdown() const;
    void setSlowdown(int new_sprite_slowdown);
    char32_t getTransparency() const;
    void setTransparency(char32_t new_transparency);
    // The same for a char (or a literal 0): a negative value is a signed char's byte.
    void setTransparency(int new_transparency);
    std::string getLabel() const;
    void setLabel(std::string new_label);

    // Draws frame frame_number centred on the world position in the sprite's colour, skipping the
    // transparent character. Returns what Frame::draw returns.
    int draw(int frame_number, Vector position, char32_t transparent) const;
    int draw(int frame_number, Vector position, int transparent) const;

  private:
    Sprite(const Sprite &) = delete;
    Sprite &operator=(const Sprite &) = delete;

    int width;
    int height;
    int max_frame_count;
    int frame_count;
    Color color;
    int slowdown;
    char32_t transparency;
    std::unique_ptr<Frame[]> frame;
    std::string label;
};

}  // namespace zk
