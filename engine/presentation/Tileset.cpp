#include "Tileset.h"

#include "CodePage437.h"
#include "LogManager.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>  // std::max
#include <cassert>
#include <unordered_map>

namespace zk {

namespace {

const int GRID = 16;
// Rows of opaque white above the tiles, for quads that take their colour from their vertices.
const int WHITE_ROWS = 2;
const int UNKNOWN_TILE = '?';

}  // namespace

Tileset::Tileset() : tile_width(0), tile_height(0) {}

int Tileset::tileOf(char32_t code) {
    int tile = cp437Of(code);
    return tile < 0 ? UNKNOWN_TILE : tile;
}

int Tileset::loadFromFile(const std::string &path) {
    LogManager &log = LogManager::getInstance();
    tile_width = tile_height = 0;
    sf::Image image;
    if (!image.loadFromFile(path)) {
        log.writeLog("Tileset::loadFromFile(): Error! cannot read image '%s'.", path.c_str());
        return -1;
    }
    unsigned width = image.getSize().x;
    unsigned height = image.getSize().y;
    if (width < GRID || height < GRID || width % GRID != 0 || height % GRID != 0) {
        log.writeLog(
            "Tileset::loadFromFile(): Error! '%s' is %u x %u pixels: a tileset is 16 x 16 tiles, so both "
            "sides must be non-zero multiples of 16.",
            path.c_str(), width, height);
        return -1;
    }
    // Images with transparency carry the glyph in alpha; opaque ones in their brightness.
    bool has_alpha = false;
    for (unsigned y = 0; y < height && !has_alpha; y++) {
        for (unsigned x = 0; x < width && !has_alpha; x++) has_alpha = image.getPixel(x, y).a != 255;
    }
    sf::Image tiles;
    tiles.create(width, height + WHITE_ROWS, sf::Color::White);
    for (unsigned y = 0; y < height; y++) {
        for (unsigned x = 0; x < width; x++) {
            sf::Color pixel = image.getPixel(x, y);
            int light = std::max(pixel.r, std::max(pixel.g, pixel.b));
            int coverage = has_alpha ? pixel.a * light / 255 : light;
            tiles.setPixel(x, y + WHITE_ROWS, sf::Color(255, 255, 255, static_cast<sf::Uint8>(coverage)));
        }
    }
    p_texture = std::make_unique<sf::Texture>();
    if (!p_texture->loadFromImage(tiles)) {
        log.writeLog("Tileset::loadFromFile(): Error! no texture for '%s'.", path.c_str());
        p_texture.reset();
        return -1;
    }
    // Tiles are pixel art: stretched to a cell, they stay sharp.
    p_texture->setSmooth(false);
    tile_width = static_cast<int>(width) / GRID;
    tile_height = static_cast<int>(height) / GRID;
    return 0;
}

bool Tileset::isLoaded() const { return tile_width > 0; }

int Tileset::getTileWidth() const { return tile_width; }

int Tileset::getTileHeight() const { return tile_height; }

GlyphLayout::Quad Tileset::quadOf(char32_t code) const { return quadOfTile(tileOf(code)); }

GlyphLayout::Quad Tileset::quadOfTile(int tile) const {
    float left = static_cast<float>((tile % GRID) * tile_width);
    float top = static_cast<float>((tile / GRID) * tile_height + WHITE_ROWS);
    GlyphLayout::Quad quad;
    quad.position = {0, 0, static_cast<float>(tile_width), static_cast<float>(tile_height)};
    quad.texture = {left, top, left + tile_width, top + tile_height};
    return quad;
}

const sf::Texture &Tileset::getTexture() const {
    assert(p_texture && "tileset texture asked for before a successful load");
    return *p_texture;
}

}  // namespace zk
