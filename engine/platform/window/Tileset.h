#pragma once

#include "GlyphLayout.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>

namespace zk {

class ReadableFile;

// Rows of opaque white the engine puts above the tiles in the texture, for quads that take their
// colour from their vertices.
const int TILESET_WHITE_ROWS = 2;
// Largest texture side graphics drivers commonly allow.
const int MAX_TEXTURE_SIDE = 16384;
// Largest tileset image side, in pixels: 16 tiles of 256 x 256 pixels, when a cell on a screen is
// a few dozen pixels. Decoding it takes 64 MB, and its texture (with the white rows added) fits
// well inside MAX_TEXTURE_SIDE, so every image this admits can be drawn.
const int MAX_TILESET_WIDTH = 4096;
const int MAX_TILESET_HEIGHT = 4096;
static_assert(MAX_TILESET_HEIGHT + TILESET_WHITE_ROWS <= MAX_TEXTURE_SIDE, "a tileset's texture must fit");
// Largest tileset file, in bytes.
const long long TILESET_FILE_LIMIT = 64 * 1024 * 1024;

// A bitmap font: an image of 16 x 16 tiles in code page 437 order, each tile the image's size / 16.
// Light pixels (or opaque ones, in an image with transparency) are the glyph.
class Tileset {
  public:
    Tileset();

    // Loads the tiles from a PNG file. Returns 0, or -1 with a log line when the file is not a
    // regular file of at most TILESET_FILE_LIMIT bytes, cannot be read, or is not a 16 x 16 grid of
    // whole tiles within MAX_TILESET_WIDTH x MAX_TILESET_HEIGHT pixels (checked on the PNG header,
    // before decoding).
    int loadFromFile(const std::string &path);
    // Reads and checks the PNG file as loadFromFile does, and makes the image its texture is made
    // from: the tiles as white with the glyph's coverage as alpha, below TILESET_WHITE_ROWS rows of
    // opaque white. Needs no graphics context. Returns 0, or -1 with a log line.
    static int readTileImage(const std::string &path, sf::Image &tiles);
    // The width and height a PNG file's header declares. Returns 0, or -1 when it has no PNG header.
    static int readPngSize(const ReadableFile &file, unsigned &width, unsigned &height);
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
