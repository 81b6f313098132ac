// Writes arbitrary bytes as a sprite file and loads it; a file is either rejected whole or loads
// into a sprite whose every frame holds exactly its width times height code points, each one UTF-8
// can carry, so that the frame's text decodes back to them. Seeds in fuzz/seeds/sprite, tokens in
// fuzz/sprite.dict (-dict=fuzz/sprite.dict).

#include "FuzzSupport.h"
#include "ResourceManager.h"
#include "Sprite.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // mkdtemp
#include <string>

namespace {
std::string sprite_path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char folder[] = "/tmp/zk-fuzz-XXXXXX";
    zkfuzz::check(mkdtemp(folder) != nullptr, "no scratch folder");
    sprite_path = std::string(folder) + "/sprite.txt";
    // Level 15 also runs the per-frame trace of loaded sprites.
    zkfuzz::quietLog(15);
    zkfuzz::check(zk::ResourceManager::getInstance().startUp() == 0, "resource manager start-up");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::FILE *p_file = std::fopen(sprite_path.c_str(), "wb");
    zkfuzz::check(p_file != nullptr, "cannot write the sprite file");
    if (size > 0) std::fwrite(data, 1, size, p_file);
    std::fclose(p_file);

    zk::ResourceManager &rm = zk::ResourceManager::getInstance();
    if (rm.loadSprite(sprite_path, "fuzzed") != 0) return 0;
    zk::Sprite *p_sprite = rm.getSprite("fuzzed");
    zkfuzz::check(p_sprite != nullptr, "a loaded sprite is found");
    zkfuzz::check(p_sprite->getWidth() > 0 && p_sprite->getHeight() > 0, "positive sizes");
    zkfuzz::check(p_sprite->getFrameCount() > 0, "at least one frame");
    for (int f = 0; f < p_sprite->getFrameCount(); f++) {
        zk::Frame frame = p_sprite->getFrame(f);
        const std::u32string &codes = frame.getCodes();
        zkfuzz::check(codes.size() == static_cast<size_t>(p_sprite->getWidth()) *
                                          static_cast<size_t>(p_sprite->getHeight()),
                      "frame size", std::to_string(f));
        for (char32_t code : codes) {
            zkfuzz::check(code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF),
                          "code point UTF-8 can carry", std::to_string(f));
        }
        bool valid = true;
        zkfuzz::check(zk::decodeUtf8(frame.getString(), &valid) == codes && valid, "frame text round trip",
                      std::to_string(f));
    }
    zkfuzz::check(rm.unloadSprite("fuzzed") == 0, "unload");
    return 0;
}
