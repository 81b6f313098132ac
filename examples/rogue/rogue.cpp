// A small roguelike on the engine's grid toolkit: a dungeon of rooms and corridors cut by a BSP tree,
// the hero's field of view with the cells seen before drawn dim, goblins that chase the hero down a
// Dijkstra map once they have seen it, and a side panel with a framed message log. It opens on a
// title picture drawn in REXPaint (title.xp). Arrow keys or h/j/k/l walk (walking into a goblin
// strikes it), Q quits. The dungeon comes from the configuration's random_seed (0: a new one each
// run). Run it from this folder; with display_backend:terminal it plays in the terminal.

#include <zk/Config.h>
#include <zk/Console.h>
#include <zk/DijkstraMap.h>
#include <zk/DisplayManager.h>
#include <zk/DungeonGenerator.h>
#include <zk/EventKeyboard.h>
#include <zk/Fov.h>
#include <zk/GameManager.h>
#include <zk/GridMap.h>
#include <zk/LogManager.h>
#include <zk/Object.h>
#include <zk/Random.h>
#include <zk/WorldManager.h>
#include <zk/XpFile.h>

#include <chrono>   // std::chrono::system_clock
#include <csignal>  // std::signal
#include <string>
#include <vector>

namespace {

const int MAP_WIDTH = 56;
const int MAP_HEIGHT = 24;
const int PANEL_WIDTH = 24;
const int SIGHT = 8;
const int GOBLINS = 6;

const zk::Rgb BLACK{0, 0, 0};
const zk::Rgb WALL_LIT{200, 180, 140}, WALL_DIM{70, 65, 60};
const zk::Rgb FLOOR_LIT{110, 110, 130}, FLOOR_DIM{40, 40, 50};
const zk::Rgb HERO_FG{255, 255, 255}, GOBLIN_FG{90, 230, 90};
const zk::Rgb PANEL_FG{220, 220, 220}, TITLE_FG{255, 210, 90};

struct Goblin {
    int x, y;
    int hp;
    bool awake;
};

// Everything the game knows: the map, who stands where, what was seen, what was said.
class Dungeon : public zk::Object {
  public:
    explicit Dungeon(std::uint64_t seed) : map(MAP_WIDTH, MAP_HEIGHT), seen(MAP_WIDTH * MAP_HEIGHT, false),
                                            chase(map, 1.0f), random(seed) {
        setType("Dungeon");
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::KEYBOARD_EVENT);
        std::vector<zk::GridRect> rooms = zk::generateDungeon(map, random, 4, 4);
        zk::LogManager::getInstance().writeLog("Rogue: a dungeon of %zu rooms from seed %llu.", rooms.size(),
                                               static_cast<unsigned long long>(seed));
        if (rooms.empty()) return;
        hero_x = rooms[0].centerX();
        hero_y = rooms[0].centerY();
        for (int i = 0; i < GOBLINS && rooms.size() > 1; i++) {
            const zk::GridRect &room = rooms[static_cast<size_t>(1 + random.getInt(0, static_cast<int>(rooms.size()) - 2))];
            int x = random.getInt(room.x, room.x + room.width - 1), y = random.getInt(room.y, room.y + room.height - 1);
            if (!goblinAt(x, y)) goblins.push_back({x, y, 2, false});
        }
        say("You enter the dungeon. Find and fight the goblins.");
        look();
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::KEYBOARD_EVENT) return 0;
        auto p_key = static_cast<const zk::EventKeyboard *>(p_event);
        if (p_key->getKeyboardAction() != zk::KEY_PRESSED) return 1;
        int dx = 0, dy = 0;
        switch (p_key->getKey()) {
            case zk::Keyboard::LEFTARROW: case zk::Keyboard::H: dx = -1; break;
            case zk::Keyboard::RIGHTARROW: case zk::Keyboard::L: dx = 1; break;
            case zk::Keyboard::UPARROW: case zk::Keyboard::K: dy = -1; break;
            case zk::Keyboard::DOWNARROW: case zk::Keyboard::J: dy = 1; break;
            case zk::Keyboard::Q: zk::GameManager::getInstance().setGameOver(); return 1;
            default: return 1;
        }
        if (hp > 0) turn(dx, dy);
        return 1;
    }

    int draw() override {
        zk::Console screen(MAP_WIDTH, MAP_HEIGHT);
        for (int y = 0; y < MAP_HEIGHT; y++) {
            for (int x = 0; x < MAP_WIDTH; x++) {
                if (!seen[static_cast<size_t>(y * MAP_WIDTH + x)]) continue;
                bool lit = map.isVisible(x, y), wall = !map.isTransparent(x, y);
                zk::Rgb fg = wall ? (lit ? WALL_LIT : WALL_DIM) : (lit ? FLOOR_LIT : FLOOR_DIM);
                screen.put(x, y, wall ? U'#' : U'.', fg, BLACK);
            }
        }
        for (const Goblin &g : goblins) {
            if (map.isVisible(g.x, g.y)) screen.put(g.x, g.y, U'g', GOBLIN_FG, BLACK);
        }
        screen.put(hero_x, hero_y, hp > 0 ? U'@' : U'%', HERO_FG, BLACK);
        zk::DisplayManager &display = zk::DisplayManager::getInstance();
        display.drawConsole(screen, zk::Vector(0, 0));
        display.drawConsole(panel(), zk::Vector(MAP_WIDTH, 0));
        return 0;
    }

  private:
    void turn(int dx, int dy) {
        int x = hero_x + dx, y = hero_y + dy;
        Goblin *p_goblin = goblinAt(x, y);
        if (p_goblin) {
            if (--p_goblin->hp <= 0) {
                say("You slay a goblin.");
                goblins.erase(goblins.begin() + (p_goblin - goblins.data()));
                if (goblins.empty()) say("The dungeon is quiet. You win! Q leaves.");
            } else {
                say("You hit a goblin.");
            }
        } else if (map.isWalkable(x, y)) {
            hero_x = x;
            hero_y = y;
        }
        moveGoblins();
        look();
    }

    // Goblins that have seen the hero walk down the distances to it, and strike when next to it.
    void moveGoblins() {
        chase.compute(hero_x, hero_y);
        for (Goblin &g : goblins) {
            if (!g.awake) continue;
            int nx, ny;
            if (!chase.stepDownhill(g.x, g.y, nx, ny)) continue;
            if (nx == hero_x && ny == hero_y) {
                if (random.getInt(1, 3) > 1) {
                    hp--;
                    say(hp > 0 ? "A goblin hits you." : "A goblin kills you. Q leaves.");
                } else {
                    say("A goblin misses.");
                }
            } else if (!goblinAt(nx, ny)) {
                g.x = nx;
                g.y = ny;
            }
        }
    }

    void look() {
        zk::computeFov(map, hero_x, hero_y, SIGHT, true);
        for (int y = 0; y < MAP_HEIGHT; y++) {
            for (int x = 0; x < MAP_WIDTH; x++) {
                if (map.isVisible(x, y)) seen[static_cast<size_t>(y * MAP_WIDTH + x)] = true;
            }
        }
        for (Goblin &g : goblins) {
            if (map.isVisible(g.x, g.y) && !g.awake) {
                g.awake = true;
                say("A goblin sees you!");
            }
        }
    }

    zk::Console panel() const {
        zk::Console side(PANEL_WIDTH, MAP_HEIGHT);
        side.drawFrame(0, 0, PANEL_WIDTH, 5, "Hero", TITLE_FG);
        side.print(2, 2, "Health: " + std::to_string(hp > 0 ? hp : 0) + "/10", PANEL_FG);
        side.print(2, 3, "Goblins: " + std::to_string(goblins.size()), PANEL_FG);
        side.drawFrame(0, 5, PANEL_WIDTH, MAP_HEIGHT - 5, "Log", TITLE_FG);
        // The newest messages that fit, oldest at the top.
        const int room = MAP_HEIGHT - 7;
        int used = 0;
        size_t first = messages.size();
        while (first > 0) {
            int lines = side.printRect(0, 0, PANEL_WIDTH - 2, 0, messages[first - 1], PANEL_FG);
            if (used + lines > room) break;
            used += lines;
            first--;
        }
        int y = 6;
        for (size_t i = first; i < messages.size(); i++)
            y += side.printRect(1, y, PANEL_WIDTH - 2, room, messages[i], PANEL_FG);
        return side;
    }

    void say(const std::string &text) { messages.push_back(text); }

    Goblin *goblinAt(int x, int y) {
        for (Goblin &g : goblins) {
            if (g.x == x && g.y == y) return &g;
        }
        return nullptr;
    }

    zk::GridMap map;
    std::vector<bool> seen;
    zk::DijkstraMap chase;
    zk::Random random;
    std::vector<Goblin> goblins;
    std::vector<std::string> messages;
    int hero_x = 0, hero_y = 0;
    int hp = 10;
};

// The title picture until a key is pressed; then the dungeon.
class Title : public zk::Object {
  public:
    Title(std::vector<zk::Console> layers, std::uint64_t seed) : layers(std::move(layers)), seed(seed) {
        setType("Title");
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::KEYBOARD_EVENT);
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::KEYBOARD_EVENT) return 0;
        if (static_cast<const zk::EventKeyboard *>(p_event)->getKeyboardAction() != zk::KEY_PRESSED) return 1;
        if (static_cast<const zk::EventKeyboard *>(p_event)->getKey() == zk::Keyboard::Q) {
            zk::GameManager::getInstance().setGameOver();
            return 1;
        }
        new Dungeon(seed);
        zk::WorldManager::getInstance().markForDelete(this);
        return 1;
    }

    int draw() override {
        zk::DisplayManager &display = zk::DisplayManager::getInstance();
        for (const zk::Console &layer : layers) {
            int x = (display.getHorizontal() - layer.getWidth()) / 2, y = (display.getVertical() - layer.getHeight()) / 2;
            display.drawConsole(layer, zk::Vector(static_cast<float>(x), static_cast<float>(y)));
        }
        return 0;
    }

  private:
    std::vector<zk::Console> layers;
    std::uint64_t seed;
};

}  // namespace

int main() {
    zk::GameManager &game = zk::GameManager::getInstance();
    if (game.startUp() != 0) return 1;
    std::signal(SIGINT, zk::doShutDown);
    std::signal(SIGTERM, zk::doShutDown);
    zk::LogManager &log = zk::LogManager::getInstance();
    int configured = zk::Config::getInstance().getRandomSeed();
    std::uint64_t seed = configured != 0 ? static_cast<std::uint64_t>(configured)
                                         : static_cast<std::uint64_t>(
                                               std::chrono::system_clock::now().time_since_epoch().count());
    std::vector<zk::Console> title;
    if (zk::loadXp("title.xp", title) == 0) {
        log.writeLog("Rogue: title picture loaded.");
        new Title(title, seed);
    } else {
        new Dungeon(seed);
    }
    game.run();
    game.shutDown();
    return 0;
}
