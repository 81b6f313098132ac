#pragma once

#include <string>

namespace zk {

// A window of the backend's own that a game may draw into itself, besides the engine's drawing,
// for the displays that have one (DisplayBackend::getNativeWindow).
class NativeWindow {
  public:
    virtual ~NativeWindow() = default;

    // The window object, with what was drawn so far put into it, when type names its type (the
    // window backend's is "sf::RenderWindow"); null for any other type.
    virtual void *getHandle(const std::string &type) = 0;
    // Something was drawn straight into the window over these view pixels: cells drawn later in the
    // frame paint their background over it.
    virtual void markDrawn(float left, float top, float width, float height) = 0;
    // The size glyphs are drawn at, 0 without a font.
    virtual unsigned getCharacterSize() const = 0;
    // Whether characters come from a bitmap tileset instead of a font.
    virtual bool usesTileset() const = 0;
};

}  // namespace zk
