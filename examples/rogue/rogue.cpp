// A small roguelike on the engine's grid toolkit: a dungeon of rooms and corridors cut by a BSP tree,
// the hero's field of view with the cells seen before drawn dim, goblins that chase the hero down a
// Dijkstra map once they have seen it, and a side panel with a framed message log. It opens on a
// title picture drawn in REXPaint (title.xp). Arrow keys or h/j/k/l walk (walking into a goblin
// strikes it), Q quits. The dungeon comes from the configuration's random_seed (0: a new one each
// run). The game is saved after every turn (rogue-save.txt: the dungeon's seed and the hero's moves)
// and goes on from there at the next start, until the hero dies. Run it from this folder; with
// display_backend:terminal it plays in the terminal.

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

#include <cerrno>   // errno
#include <chrono>   // std::chrono::system_clock
#include <cstdlib>  // std::strtoull
#include <csignal>  // std::signal
#include <cstdio>   // std::remove
#include <fstream>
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

const char *const SAVE_FILE = "rogue-save.txt";
const char *const SAVE_HEADER = "rogue-save 1";
// A save holds one letter a turn: a game of a million turns is far beyond any played.
const std::streamoff MAX_SAVE_BYTES = 1 << 20;

// A game as saved: the dungeon's seed and the hero's moves (h, j, k, l), from which the same dungeon
// plays out the same way again.
struct SavedGame {
    std::uint64_t seed = 0;
    std::string moves;
};

// Reads SAVE_FILE. Returns false when there is none, or (with a log line) when it is not a saved game.
bool loadSave(SavedGame &saved) {
    zk::LogManager &log = zk::LogManager::getInstance();
    std::ifstream in(SAVE_FILE, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || size > MAX_SAVE_BYTES) {
        log.writeLog("Rogue: Error! the save '%s' is larger than %lld bytes; starting a new game.", SAVE_FILE,
                     static_cast<long long>(MAX_SAVE_BYTES));
        return false;
    }
    std::string header, seed_line, moves_line;
    std::getline(in, header);
    std::getline(in, seed_line);
    std::getline(in, moves_line);
    bool good = header == SAVE_HEADER && seed_line.size() > 5 && seed_line.size() <= 25 &&
                seed_line.compare(0, 5, "seed ") == 0 &&
                seed_line.find_first_not_of("0123456789", 5) == std::string::npos &&
                moves_line.compare(0, 6, "moves ") == 0 &&
                moves_line.find_first_not_of("hjkl", 6) == std::string::npos;
    if (good) {
        errno = 0;
        unsigned long long seed = std::strtoull(seed_line.c_str() + 5, nullptr, 10);
        good = errno == 0;
        saved.seed = seed;
        saved.moves = moves_line.substr(6);
    }
    if (!good) {
        log.writeLog("Rogue: Error! '%s' is not a saved game; starting a new game.", SAVE_FILE);
        return false;
    }
    return true;
}

struct Goblin {
    int x, y;
    int hp;
    bool awake;
};

// Everything the game knows: the map, who stands where, what was seen, what was said.
class Dungeon : public zk::Object {
  public:
    // A new game from seed, played on by the moves of a saved one.
    Dungeon(std::uint64_t seed, const std::string &saved_moves)
        : map(MAP_WIDTH, MAP_HEIGHT),
          seen(MAP_WIDTH * MAP_HEIGHT, false),
          chase(map, 1.0f),
          random(seed),
          seed(seed) {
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
            const zk::GridRect &room =
                rooms[static_cast<size_t>(1 + random.getInt(0, static_cast<int>(rooms.size()) - 2))];
            int x = random.getInt(room.x, room.x + room.width - 1),
                y = random.getInt(room.y, room.y + room.height - 1);
            if (!goblinAt(x, y)) goblins.push_back({x, y, 2, false});
        }
        say("You enter the dungeon. Find and fight the goblins.");
        look();
        for (char move : saved_moves) {
            if (hp <= 0) break;
            int dx = 0, dy = 0;
            directionOf(move, dx, dy);
            turn(dx, dy);
            moves.push_back(move);
        }
        if (!saved_moves.empty()) {
            zk::LogManager::getInstance().writeLog("Rogue: saved game of %zu turns restored.",
                                                   saved_moves.size());
            say("You go on where you left off.");
        }
        save();
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::KEYBOARD_EVENT) return 0;
        auto p_key = static_cast<const zk::EventKeyboard *>(p_event);
        if (p_key->getKeyboardAction() != zk::KEY_PRESSED) return 1;
        char move = 0;
        switch (p_key->getKey()) {
            case zk::Keyboard::LEFTARROW:
            case zk::Keyboard::H: move = 'h'; break;
            case zk::Keyboard::RIGHTARROW:
            case zk::Keyboard::L: move = 'l'; break;
            case zk::Keyboard::UPARROW:
            case zk::Keyboard::K: move = 'k'; break;
            case zk::Keyboard::DOWNARROW:
            case zk::Keyboard::J: move = 'j'; break;
            case zk::Keyboard::Q: zk::GameManager::getInstance().setGameOver(); return 1;
            default: return 1;
        }
        if (hp > 0) {
            int dx = 0, dy = 0;
            directionOf(move, dx, dy);
            turn(dx, dy);
            moves.push_back(move);
            save();
        }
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
    static void directionOf(char move, int &dx, int &dy) {
        dx = move == 'h' ? -1 : move == 'l' ? 1 : 0;
        dy = move == 'k' ? -1 : move == 'j' ? 1 : 0;
    }

    // The game so far into SAVE_FILE; a dead hero's game is over, and its save goes.
    void save() const {
        zk::LogManager &log = zk::LogManager::getInstance();
        if (hp <= 0) {
            std::remove(SAVE_FILE);
            return;
        }
        std::ofstream out(SAVE_FILE, std::ios::binary | std::ios::trunc);
        out << SAVE_HEADER << "\nseed " << static_cast<unsigned long long>(seed) << "\nmoves " << moves
            << "\n";
        out.close();
        if (!out) log.writeLog("Rogue: Error! the game could not be saved to '%s'.", SAVE_FILE);
    }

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
    std::uint64_t seed;
    // Every turn's move since the dungeon was made, as saved.
    std::string moves;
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
        new Dungeon(seed, "");
        zk::WorldManager::getInstance().markForDelete(this);
        return 1;
    }

    int draw() override {
        zk::DisplayManager &display = zk::DisplayManager::getInstance();
        for (const zk::Console &layer : layers) {
            int x = (display.getHorizontal() - layer.getWidth()) / 2,
                y = (display.getVertical() - layer.getHeight()) / 2;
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
    std::uint64_t seed =
        configured != 0
            ? static_cast<std::uint64_t>(configured)
            : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::vector<zk::Console> title;
    SavedGame saved;
    if (loadSave(saved)) {
        new Dungeon(saved.seed, saved.moves);
    } else if (zk::loadXp("title.xp", title) == 0) {
        log.writeLog("Rogue: title picture loaded.");
        new Title(title, seed);
    } else {
        new Dungeon(seed, "");
    }
    game.run();
    game.shutDown();
    return 0;
}
