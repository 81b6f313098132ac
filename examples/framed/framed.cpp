// A walled map drawn with box-drawing characters: a stone hall of shaded floor, a meadow with a hut
// and a pond, each cell on a background colour of its own, and trees whose sprite has a transparent
// character. Arrow keys walk the hero over floor and grass, Q quits. Run it from this folder (it
// loads its sprites from sprites/); with display_backend:terminal in the configuration it plays in
// the terminal instead of a window.

#include <zk/DisplayManager.h>
#include <zk/EventKeyboard.h>
#include <zk/EventView.h>
#include <zk/GameManager.h>
#include <zk/LogManager.h>
#include <zk/Object.h>
#include <zk/ResourceManager.h>
#include <zk/ViewObject.h>
#include <zk/WorldManager.h>

#include <csignal>  // std::signal

namespace {

const int MAP_WIDTH = 60;
const int MAP_HEIGHT = 18;
// The map's top-left cell on the screen, below the step counter.
const zk::Vector MAP_CORNER(10, 4);
// The wall between the hall and the meadow, and its doorway.
const int DIVIDE_X = 26;
const int DOOR_Y = 8;

struct Tile {
    char32_t ch;
    zk::Rgb fg, bg;
    bool walkable;
};

const zk::Rgb WALL_FG{220, 220, 235}, WALL_BG{30, 30, 70};
const zk::Rgb STONE_FG{120, 120, 120}, STONE_BG{45, 45, 45};
const zk::Rgb GRASS_FG{90, 200, 90}, GRASS_BG{0, 70, 0};
const zk::Rgb WATER_FG{120, 220, 255}, WATER_BG{0, 40, 160};
const zk::Rgb HUT_FG{230, 180, 110}, HUT_BG{80, 45, 10};

Tile wall(char32_t ch) { return {ch, WALL_FG, WALL_BG, false}; }
Tile hut(char32_t ch) { return {ch, HUT_FG, HUT_BG, false}; }

// The outer wall in double lines, meeting the dividing wall in tees.
bool outerWall(int x, int y, Tile &tile) {
    bool left = x == 0, right = x == MAP_WIDTH - 1, top = y == 0, bottom = y == MAP_HEIGHT - 1;
    if (!left && !right && !top && !bottom) return false;
    if (top && left)
        tile = wall(U'\u2554');
    else if (top && right)
        tile = wall(U'\u2557');
    else if (bottom && left)
        tile = wall(U'\u255A');
    else if (bottom && right)
        tile = wall(U'\u255D');
    else if (x == DIVIDE_X)
        tile = wall(top ? U'\u2566' : U'\u2569');
    else
        tile = wall(top || bottom ? U'\u2550' : U'\u2551');
    return true;
}

// A hut of single lines in the meadow, its door in the bottom wall.
bool hutWall(int x, int y, Tile &tile) {
    const int left = 38, right = 50, top = 2, bottom = 7, door = 44;
    if (x < left || x > right || y < top || y > bottom) return false;
    bool on_x = x == left || x == right, on_y = y == top || y == bottom;
    if (!on_x && !on_y) {
        tile = {U'\u2592', HUT_FG, HUT_BG, true};  // the hut's floor
    } else if (y == bottom && x == door) {
        tile = {U' ', HUT_FG, HUT_BG, true};
    } else if (on_x && on_y) {
        tile = hut(y == top ? (x == left ? U'\u250C' : U'\u2510') : (x == left ? U'\u2514' : U'\u2518'));
    } else {
        tile = hut(on_y ? U'\u2500' : U'\u2502');
    }
    return true;
}

Tile tileAt(int x, int y) {
    Tile tile;
    if (outerWall(x, y, tile)) return tile;
    if (x == DIVIDE_X) return y == DOOR_Y ? Tile{U'\u2591', STONE_FG, STONE_BG, true} : wall(U'\u2551');
    if (x < DIVIDE_X) return {U'\u2591', STONE_FG, STONE_BG, true};
    if (hutWall(x, y, tile)) return tile;
    // The pond: an ellipse of water in the meadow's lower half.
    float dx = (x - 44) / 9.0f, dy = (y - 12.5f) / 3.0f;
    if (dx * dx + dy * dy <= 1.0f) return {U'\u2248', WATER_FG, WATER_BG, false};
    return {U'\u00B7', GRASS_FG, GRASS_BG, true};
}

// Draws the whole map every frame, under everything else.
class Map : public zk::Object {
  public:
    Map() {
        setType("Map");
        setSolidness(zk::SPECTRAL);
        setAltitude(0);
        setPosition(MAP_CORNER);
    }

    int draw() override {
        zk::DisplayManager &display = zk::DisplayManager::getInstance();
        int result = 0;
        for (int y = 0; y < MAP_HEIGHT; y++) {
            for (int x = 0; x < MAP_WIDTH; x++) {
                Tile tile = tileAt(x, y);
                result |= display.drawCh(MAP_CORNER + zk::Vector(x, y), tile.ch, tile.fg, tile.bg);
            }
        }
        return result;
    }
};

class Tree : public zk::Object {
  public:
    explicit Tree(zk::Vector where) {
        setType("Tree");
        setSolidness(zk::SPECTRAL);
        setSprite("tree");
        setPosition(MAP_CORNER + where);
    }
};

class Hero : public zk::Object {
  public:
    Hero() {
        setType("Hero");
        setSolidness(zk::SPECTRAL);
        setAltitude(3);
        setSprite("hero");
        setPosition(MAP_CORNER + zk::Vector(5, 5));
        registerInterest(zk::KEYBOARD_EVENT);
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::KEYBOARD_EVENT) return 0;
        auto p_key = static_cast<const zk::EventKeyboard *>(p_event);
        if (p_key->getKeyboardAction() != zk::KEY_PRESSED) return 1;
        zk::Vector delta;
        switch (p_key->getKey()) {
            case zk::Keyboard::LEFTARROW: delta = zk::Vector(-1, 0); break;
            case zk::Keyboard::RIGHTARROW: delta = zk::Vector(1, 0); break;
            case zk::Keyboard::UPARROW: delta = zk::Vector(0, -1); break;
            case zk::Keyboard::DOWNARROW: delta = zk::Vector(0, 1); break;
            case zk::Keyboard::Q: zk::GameManager::getInstance().setGameOver(); return 1;
            default: return 1;
        }
        zk::Vector target = getPosition() + delta - MAP_CORNER;
        // Walls and water stop the hero; the map is the only thing that does.
        if (!tileAt(static_cast<int>(target.getX()), static_cast<int>(target.getY())).walkable) return 1;
        setPosition(getPosition() + delta);
        zk::EventView ev("Steps", 1, true);
        zk::WorldManager::getInstance().onEvent(&ev);
        return 1;
    }
};

bool loadSprites() {
    zk::ResourceManager &resources = zk::ResourceManager::getInstance();
    return resources.loadSprite("sprites/hero.txt", "hero") == 0 &&
           resources.loadSprite("sprites/tree.txt", "tree") == 0;
}

}  // namespace

int main() {
    std::signal(SIGINT, zk::doShutDown);
    std::signal(SIGTERM, zk::doShutDown);
    zk::GameManager &gm = zk::GameManager::getInstance();
    if (gm.startUp() != 0) {
        zk::LogManager::getInstance().writeLog("Error starting game manager!");
        gm.shutDown();
        return 1;
    }
    if (!loadSprites()) {
        gm.shutDown();
        return 1;
    }

    new Map();
    for (zk::Vector where : {zk::Vector(31, 4), zk::Vector(55, 3), zk::Vector(33, 14), zk::Vector(55, 14)}) {
        new Tree(where);
    }
    new Hero();
    zk::ViewObject *p_steps = new zk::ViewObject();
    p_steps->setLocation(zk::TOP_CENTER);
    p_steps->setViewString("Steps");
    p_steps->setColor(zk::WHITE);
    p_steps->setBackgroundColor(zk::BLUE);

    gm.run();  // until Q, a signal, or the window is closed
    gm.shutDown();
    return 0;
}
