#pragma once

#include "GlyphLayout.h"

#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>

namespace zk {

// A bitmap font: an image of 16 x 16 tiles in code page 437 order, each tile the image's size / 16.
// Light pixels (or opaque ones, in an image with transparency) are the glyph.
class Tileset {
  public:
    Tileset();

    // Loads the tiles from an image file. Returns 0, or -1 with a log line when the file cannot be
    // read or is not a 16 x 16 grid of whole tiles.
    int loadFromFile(const std::string &path);
    // True after a successful load.
    bool isLoaded() const;
    int getTileWidth() const;
    int getTileHeight() const;
    // The code page 437 tile of code, or the tile of '?' for a code point the code page lacks.
    static int tileOf(char32_t code);
    // The tile of code as a quad relative to its pen (the tile's top-left corner) and its place in
    // the texture.
    GlyphLayout::Quad quadOf(char32_t code) const;
    // The same for tile number tile (0-255).
    GlyphLayout::Quad quadOfTile(int tile) const;
    // The tiles, white with the glyph's coverage as alpha, below two rows of opaque white that
    // untextured quads sample.
    // Only after a successful load.
    const sf::Texture &getTexture() const;

  private:
    // Made only for an image that is a grid of tiles: a texture needs a graphics context, which a
    // program without a window may not be able to open.
    std::unique_ptr<sf::Texture> p_texture;
    int tile_width;
    int tile_height;
};

}  // namespace zk
