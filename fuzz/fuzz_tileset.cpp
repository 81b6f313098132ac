// Writes arbitrary bytes as a tileset image and reads it as the display does before it makes the
// texture. Whatever is accepted is a 16 x 16 grid of whole tiles within the size limits, under its
// rows of opaque white, every pixel white with the glyph's coverage as alpha; whatever the header
// declares, nothing is decoded past the limits. Seeds in fuzz/seeds/tileset, tokens in
// fuzz/tileset.dict (-dict=fuzz/tileset.dict).

#include "FuzzSupport.h"
#include "Tileset.h"

#include <SFML/Graphics/Image.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // mkdtemp
#include <string>

namespace {
std::string image_path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char folder[] = "/tmp/zk-fuzz-XXXXXX";
    zkfuzz::check(mkdtemp(folder) != nullptr, "no scratch folder");
    image_path = std::string(folder) + "/tileset.png";
    zkfuzz::quietLog(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::FILE *p_file = std::fopen(image_path.c_str(), "wb");
    zkfuzz::check(p_file != nullptr, "cannot write the image file");
    if (size > 0) std::fwrite(data, 1, size, p_file);
    std::fclose(p_file);

    sf::Image tiles;
    if (zk::Tileset::readTileImage(image_path, tiles) != 0) return 0;
    const unsigned width = tiles.getSize().x;
    const unsigned height = tiles.getSize().y;
    zkfuzz::check(height > static_cast<unsigned>(zk::TILESET_WHITE_ROWS), "rows below the white ones");
    const unsigned tile_rows = height - zk::TILESET_WHITE_ROWS;
    zkfuzz::check(width >= 16 && width % 16 == 0 && tile_rows >= 16 && tile_rows % 16 == 0, "whole tiles",
                  std::to_string(width) + " x " + std::to_string(tile_rows));
    zkfuzz::check(width <= static_cast<unsigned>(zk::MAX_TILESET_WIDTH) &&
                      tile_rows <= static_cast<unsigned>(zk::MAX_TILESET_HEIGHT),
                  "within the limits", std::to_string(width) + " x " + std::to_string(tile_rows));
    for (unsigned y = 0; y < height; y++) {
        for (unsigned x = 0; x < width; x++) {
            sf::Color pixel = tiles.getPixel(x, y);
            zkfuzz::check(pixel.r == 255 && pixel.g == 255 && pixel.b == 255, "white pixel");
            if (y < static_cast<unsigned>(zk::TILESET_WHITE_ROWS))
                zkfuzz::check(pixel.a == 255, "opaque white row");
        }
    }
    return 0;
}
