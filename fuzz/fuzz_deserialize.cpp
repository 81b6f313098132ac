// Feeds arbitrary text to Object::deserialize and ViewObject::deserialize on live objects in a
// started headless world where a sprite is loaded (so that sprite_name:fz shows it), steps and
// draws the world a few times (moves, path following, animation), checks that what an object then
// writes of itself reads back into a fresh object as the same text, and tries to unload the sprite
// while it may still be shown.

#include "FuzzSupport.h"
#include "GameManager.h"
#include "Object.h"
#include "ResourceManager.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // setenv
#include <string>

namespace {

const char *SPRITE_LABEL = "fz";

// Every attribute but the animation, which writes itself only once after each change. The
// direction only when the path is done: reading follow_path turns the object toward the path's
// current node, whatever direction the text held.
std::string selectorFor(const zk::Object *p_o) {
    std::string selector =
        "ID,ACTIVE,VISIBLE,EVENTS,BOX,POSITION,TYPE,ALTITUDE,SOLIDNESS,NO_SOFT,SPEED,"
        "ACCELERATION,SHAPE,FOLLOW_PATH,PATH,AVOID_COLLISIONS,";
    if (p_o->getPath().isDone()) selector += "DIRECTION,";
    return selector;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *config = "/tmp/zk-fuzz-deserialize-config.txt";
    std::FILE *p_file = std::fopen(config, "w");
    zkfuzz::check(p_file != nullptr, "cannot write the configuration");
    std::fputs("headless:true,\nframe_time:0,\n", p_file);
    std::fclose(p_file);
    setenv("ZELKOR_CONFIG", config, 1);
    setenv("ZELKOR_LOG", "/dev/null", 1);
    zkfuzz::check(zk::GameManager::getInstance().startUp() == 0, "game manager did not start");
    const char *sprite = "/tmp/zk-fuzz-deserialize-sprite.txt";
    p_file = std::fopen(sprite, "w");
    zkfuzz::check(p_file != nullptr, "cannot write the sprite");
    std::fputs(
        "<HEADER>\nframes 3\nwidth 2\nheight 1\ntransparency #\nslowdown 2\n</HEADER>\n<BODY>\n"
        "a#\nend\nbb\nend\n#c\nend\n</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n",
        p_file);
    std::fclose(p_file);
    zkfuzz::check(zk::ResourceManager::getInstance().loadSprite(sprite, SPRITE_LABEL) == 0,
                  "sprite not loaded");
    // Level 30 runs every trace format of the reader and the matcher.
    zkfuzz::quietLog(30);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    zk::WorldManager &world = zk::WorldManager::getInstance();

    zk::Object *p_o = new zk::Object;
    zk::ViewObject *p_v = new zk::ViewObject;
    zkfuzz::check(p_o->deserialize(text) == 0, "Object::deserialize result");
    zkfuzz::check(p_v->deserialize(text) == 0, "ViewObject::deserialize result");
    p_v->serialize("");

    // Moving, colliding, following paths and animating the objects as the text left them.
    for (int step = 0; step < 3; step++) {
        world.update();
        world.draw();
    }

    std::string selector = selectorFor(p_o);
    std::string written = p_o->serialize(selector);
    zk::Object *p_copy = new zk::Object;
    p_copy->deserialize(written);
    std::string again = p_copy->serialize(selector);
    zkfuzz::check(written == again, "round trip", written + " came back as " + again);

    // The copy too, then unloading the sprite that an object may still show: refused while shown.
    world.update();
    world.draw();
    zk::ResourceManager &resources = zk::ResourceManager::getInstance();
    if (resources.unloadSprite(SPRITE_LABEL) == 0) {
        world.draw();
        zkfuzz::check(resources.loadSprite("/tmp/zk-fuzz-deserialize-sprite.txt", SPRITE_LABEL) == 0,
                      "sprite not loaded again");
    }
    world.markForDelete(p_o);
    world.markForDelete(p_v);
    world.markForDelete(p_copy);
    world.update();
    return 0;
}
