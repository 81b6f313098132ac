#pragma once

#include "Box.h"
#include "Vector.h"

#include <string>

namespace zk {

class Sprite;

// The per-object state of a sprite being shown: which frame is current and how many draws it has
// been on screen. Held by value in every object; the sprite is not owned.
class Animation {
  public:
    // No sprite, frame 0, count 0, empty name, modified.
    Animation();

    // Shows p_new_sprite (null allowed) from its first frame, taking its label as the name.
    void setSprite(Sprite *p_new_sprite);
    // The sprite shown, or null.
    Sprite *getSprite() const;
    // Label of the sprite, current frame and draws since the last step. Each setter marks the
    // animation modified only when the value changes.
    void setName(std::string new_name);
    std::string getName() const;
    void setIndex(int new_index);
    int getIndex() const;
    // -1 freezes the animation on its current frame.
    void setSlowdownCount(int new_slowdown_count);
    int getSlowdownCount() const;
    // Whether anything changed since serialize last wrote the animation.
    bool isModified() const;

    // Draws the current frame at the world position, then steps to the next frame once it has been
    // drawn slowdown times (never when frozen). Returns 0, or -1 when drawing failed.
    int draw(Vector position);
    // The box around the object's position that the sprite covers; one cell, a hair smaller,
    // without a sprite.
    Box getBox() const;

    // "sprite_name:N,sprite_index:I,sprite_slowdown_count:C," when attr is "ALL", contains
    // "ANIMATION," or is empty while the animation is modified (clearing it); otherwise "".
    virtual std::string serialize(std::string attr);
    // Applies the sprite_name, sprite_index and sprite_slowdown_count items of str; a sprite that is
    // not loaded is logged and the current one kept. Returns 0.
    virtual int deserialize(std::string str);

  private:
    Sprite *p_sprite;
    int index;
    int slowdown_count;
    std::string name;
    bool modified;
};

}  // namespace zk
