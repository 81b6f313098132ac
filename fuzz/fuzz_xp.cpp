// Writes arbitrary bytes as a REXPaint image and loads it. The bytes are the image's unpacked content
// (gzip-compressed here before writing) unless they start with gzip's first byte (0x1f), when they
// are written as they are, so that both the layer reader and the gzip reader see arbitrary input. A file is
// either refused with the layers untouched or loads into layers that saveXp writes back and loadXp reads
// again unchanged. Seeds in fuzz/seeds/xp.

#include "FuzzSupport.h"
#include "XpFile.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>  // mkdtemp
#include <string>
#include <vector>

namespace {
std::string image_path, copy_path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char folder[] = "/tmp/zk-fuzz-XXXXXX";
    zkfuzz::check(mkdtemp(folder) != nullptr, "no scratch folder");
    image_path = std::string(folder) + "/image.xp";
    copy_path = std::string(folder) + "/copy.xp";
    zkfuzz::quietLog(10);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    bool raw = size > 0 && data[0] == 0x1f;
    gzFile file = gzopen(image_path.c_str(), raw ? "wbT" : "wb");
    zkfuzz::check(file != nullptr, "cannot write the image");
    if (size > 0) gzwrite(file, data, static_cast<unsigned>(size));
    gzclose(file);

    std::vector<zk::Console> layers(1, zk::Console(3, 3));
    if (zk::loadXp(image_path, layers) != 0) {
        zkfuzz::check(layers.size() == 1 && layers[0].getWidth() == 3, "a refused file changed the layers");
        return 0;
    }
    zkfuzz::check(!layers.empty(), "loaded no layer");
    for (const zk::Console &layer : layers) {
        zkfuzz::check(layer.getWidth() > 0 && layer.getHeight() > 0, "an empty layer");
        zkfuzz::check(layer.hasKeyColor(), "a layer without the transparent colour");
    }
    zkfuzz::check(zk::saveXp(copy_path, layers) == 0, "saving what was loaded failed");
    std::vector<zk::Console> again;
    zkfuzz::check(zk::loadXp(copy_path, again) == 0, "what was saved cannot be loaded");
    zkfuzz::check(again.size() == layers.size(), "the layer count changed");
    for (size_t i = 0; i < layers.size(); i++) {
        // Cells whose code point has no code page 437 glyph come back as '?': compare the rest.
        zkfuzz::check(
            again[i].getWidth() == layers[i].getWidth() && again[i].getHeight() == layers[i].getHeight(),
            "a layer's size changed");
        for (int y = 0; y < layers[i].getHeight(); y++) {
            for (int x = 0; x < layers[i].getWidth(); x++) {
                const zk::Cell &a = layers[i].at(x, y), &b = again[i].at(x, y);
                zkfuzz::check(a.fg == b.fg && a.bg == b.bg, "a cell's colours changed");
                zkfuzz::check(a.ch == b.ch || (b.ch == U'?' && a.ch == U'\uFFFD'), "a cell's glyph changed");
            }
        }
    }
    return 0;
}
