// A small roguelike on the engine's grid toolkit and widgets: a dungeon of rooms and corridors cut by a
// BSP tree, the hero's field of view with the cells seen before drawn dim, goblins that chase the
// hero down a Dijkstra map once they have seen it, and a side panel with a health bar and the
// message log. It opens on a title picture drawn in REXPaint (title.xp), then asks the hero's name.
// Arrow keys or h/j/k/l walk (walking into a goblin strikes it), I opens the inventory, PageUp and
// PageDown scroll the log, Q quits. The game is turn-based: between the player's keys the loop
// sleeps. The dungeon comes from the configuration's random_seed (0: a new one each run). The game is
// saved after every turn (rogue-save.txt: the dungeon's seed, the hero's name and moves, the items
// used) and goes on from there at the next start, until the hero dies. Run it from this folder; with
// display_backend:terminal it plays in the terminal.

#include <zk/Config.h>
#include <zk/Console.h>
#include <zk/DijkstraMap.h>
#include <zk/DisplayManager.h>
#include <zk/DungeonGenerator.h>
#include <zk/EventKeyboard.h>
#include <zk/EventText.h>
#include <zk/Fov.h>
#include <zk/GameManager.h>
#include <zk/GridMap.h>
#include <zk/LogManager.h>
#include <zk/Markup.h>
#include <zk/Menu.h>
#include <zk/MessageLog.h>
#include <zk/Object.h>
#include <zk/Random.h>
#include <zk/TextField.h>
#include <zk/WorldManager.h>
#include <zk/XpFile.h>

#include <algorithm>  // std::fill, std::min
#include <cerrno>     // errno
#include <chrono>     // std::chrono::system_clock
#include <csignal>    // std::signal
#include <cstdio>     // std::remove
#include <cstdlib>    // std::strtoull
#include <fstream>
#include <memory>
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
const zk::Rgb GOOD{140, 220, 140}, BAD{255, 110, 90}, NEWS{200, 200, 255};
const zk::Rgb HEALTH_FULL{170, 30, 30}, HEALTH_EMPTY{60, 20, 20};
const int MAX_HP = 10;

const char *const SAVE_FILE = "rogue-save.txt";
const char *const SAVE_HEADER = "rogue-save 1";
// A save holds one letter a turn: a game of a million turns is far beyond any played.
const std::streamoff MAX_SAVE_BYTES = 1 << 20;

// The longest name the hero may have, in characters.
const int NAME_LENGTH = 20;

// A game as saved: the dungeon's seed, the hero's name and turns (the moves h, j, k, l, and a digit
// for the inventory item used), from which the same dungeon plays out the same way again.
struct SavedGame {
    std::uint64_t seed = 0;
    std::string moves;
    std::string name;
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
    std::string header, seed_line, moves_line, name_line;
    std::getline(in, header);
    std::getline(in, seed_line);
    std::getline(in, moves_line);
    // A save from before the hero had a name has no name line: the hero is asked again.
    std::getline(in, name_line);
    bool good = header == SAVE_HEADER && seed_line.size() > 5 && seed_line.size() <= 25 &&
                seed_line.compare(0, 5, "seed ") == 0 &&
                seed_line.find_first_not_of("0123456789", 5) == std::string::npos &&
                moves_line.compare(0, 6, "moves ") == 0 &&
                moves_line.find_first_not_of("hjkl0123456789", 6) == std::string::npos &&
                (name_line.empty() ||
                 (name_line.compare(0, 5, "name ") == 0 && name_line.size() <= 5 + 4 * NAME_LENGTH));
    if (good) {
        errno = 0;
        unsigned long long seed = std::strtoull(seed_line.c_str() + 5, nullptr, 10);
        good = errno == 0;
        saved.seed = seed;
        saved.moves = moves_line.substr(6);
        saved.name = name_line.empty() ? "" : name_line.substr(5);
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

// Everything the game knows: the map, who stands where, what was seen, what was said. It asks the
// hero's name first, then plays; the inventory opens over the map. The screen is one console the
// world manager shows; it is drawn again after every turn.
class Dungeon : public zk::Object {
  public:
    // A new game from seed; a saved one is played on by its turns, its hero keeping the saved name.
    explicit Dungeon(std::uint64_t seed, const SavedGame *p_saved = nullptr)
        : map(MAP_WIDTH, MAP_HEIGHT),
          seen(MAP_WIDTH * MAP_HEIGHT, false),
          chase(map, 1.0f),
          random(seed),
          p_screen(std::make_shared<zk::Console>(MAP_WIDTH + PANEL_WIDTH, MAP_HEIGHT)),
          name_field(24),
          inventory({}),
          messages(100),
          seed(seed) {
        setType("Dungeon");
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::KEYBOARD_EVENT);
        registerInterest(zk::TEXT_EVENT);
        registerInterest(zk::MOUSE_EVENT);
        std::vector<zk::GridRect> rooms = zk::generateDungeon(map, random, 4, 4);
        zk::LogManager::getInstance().writeLog("Rogue: a dungeon of %zu rooms from seed %llu.", rooms.size(),
                                               static_cast<unsigned long long>(seed));
        if (!rooms.empty()) {
            hero_x = rooms[0].centerX();
            hero_y = rooms[0].centerY();
        }
        for (int i = 0; i < GOBLINS && rooms.size() > 1; i++) {
            const zk::GridRect &room =
                rooms[static_cast<size_t>(1 + random.getInt(0, static_cast<int>(rooms.size()) - 2))];
            int x = random.getInt(room.x, room.x + room.width - 1),
                y = random.getInt(room.y, room.y + room.height - 1);
            if (!goblinAt(x, y)) goblins.push_back({x, y, 2, false});
        }
        name_field.setMaxLength(NAME_LENGTH);
        name_field.setText("Rogue");
        zk::WorldManager::getInstance().showConsole(p_screen, zk::Vector(0, 0));
        if (p_saved) {
            saved_moves = p_saved->moves;
            // A save from before the hero had a name asks for one, then plays on.
            if (!p_saved->name.empty()) {
                name_field.setText(p_saved->name);
                begin();
            }
        }
        redraw();
    }

    ~Dungeon() override { zk::WorldManager::getInstance().hideConsole(p_screen.get()); }

    int eventHandler(const zk::Event *p_event) override {
        if (naming) {
            name_field.handle(p_event);
            if (name_field.isDone()) begin();
        } else if (in_inventory) {
            inventory.handle(p_event);
            if (inventory.isChosen() && use(inventory.getSelected())) {
                moves.push_back(static_cast<char>('0' + inventory.getSelected()));
                save();
            }
            if (inventory.isChosen() || inventory.isCancelled()) in_inventory = false;
        } else if (!messages.handle(p_event)) {
            command(p_event);
        }
        redraw();
        return 1;
    }

  private:
    void begin() {
        naming = false;
        hero_name = name_field.getText().empty() ? "Rogue" : name_field.getText();
        zk::LogManager::getInstance().writeLog("Rogue: the hero is called '%s'.", hero_name.c_str());
        // The name is the player's: escaped, so that a brace in it prints as it stands.
        say("Welcome, {yellow}" + zk::escapeMarkup(hero_name) + "{/}. Find and fight the goblins.", NEWS);
        look();
        replay();
        save();
    }

    // Plays the saved game's turns on the new dungeon, which the seed made as it was.
    void replay() {
        for (char move : saved_moves) {
            if (hp <= 0) break;
            if (move >= '0' && move <= '9') {
                use(move - '0');
            } else {
                int dx = 0, dy = 0;
                directionOf(move, dx, dy);
                turn(dx, dy);
            }
        }
        moves = saved_moves;
        if (!saved_moves.empty()) {
            zk::LogManager::getInstance().writeLog("Rogue: saved game of %zu turns restored.",
                                                   saved_moves.size());
            say("You go on where you left off.", NEWS);
        }
        saved_moves.clear();
    }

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
            << "\nname " << hero_name << "\n";
        out.close();
        if (!out) log.writeLog("Rogue: Error! the game could not be saved to '%s'.", SAVE_FILE);
    }

    void command(const zk::Event *p_event) {
        if (p_event->getType() != zk::KEYBOARD_EVENT) return;
        auto p_key = static_cast<const zk::EventKeyboard *>(p_event);
        if (p_key->getKeyboardAction() != zk::KEY_PRESSED) return;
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
            case zk::Keyboard::I: openInventory(); return;
            case zk::Keyboard::Q: zk::GameManager::getInstance().setGameOver(); return;
            default: return;
        }
        if (hp <= 0) return;
        int dx = 0, dy = 0;
        directionOf(move, dx, dy);
        turn(dx, dy);
        moves.push_back(move);
        save();
    }

    void openInventory() {
        if (items.empty()) {
            say("You carry nothing.", PANEL_FG);
            return;
        }
        // A menu of what is carried now, chosen from afresh each time.
        inventory = zk::Menu(items);
        in_inventory = true;
    }

    // Uses item index of the inventory; false when there is none such.
    bool use(int index) {
        if (index < 0 || index >= static_cast<int>(items.size()) || index > 9) return false;
        std::string item = items[static_cast<size_t>(index)];
        items.erase(items.begin() + index);
        if (item == "Healing potion") {
            hp = std::min(MAX_HP, hp + 4);
            say("You drink the potion and feel better.", GOOD);
        } else {
            // The scroll shows the whole dungeon.
            std::fill(seen.begin(), seen.end(), true);
            say("The scroll shows you the dungeon.", GOOD);
        }
        return true;
    }

    void turn(int dx, int dy) {
        int x = hero_x + dx, y = hero_y + dy;
        Goblin *p_goblin = goblinAt(x, y);
        if (p_goblin) {
            if (--p_goblin->hp <= 0) {
                say("You slay a goblin.", GOOD);
                goblins.erase(goblins.begin() + (p_goblin - goblins.data()));
                if (goblins.empty()) say("The dungeon is quiet. You win! Q leaves.", NEWS);
            } else {
                say("You hit a goblin.", PANEL_FG);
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
                    say(hp > 0 ? "A goblin hits you." : "A goblin kills you. Q leaves.", BAD);
                } else {
                    say("A goblin misses.", PANEL_FG);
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
                say("A goblin sees you!", BAD);
            }
        }
    }

    void redraw() {
        zk::Console &screen = *p_screen;
        screen.clear();
        if (naming) {
            screen.print(MAP_WIDTH / 2 + PANEL_WIDTH / 2, 8, "What is your name, hero?", TITLE_FG, BLACK,
                         zk::CENTER_JUSTIFIED);
            name_field.draw(screen, (MAP_WIDTH + PANEL_WIDTH - 24) / 2, 10);
            screen.print(MAP_WIDTH / 2 + PANEL_WIDTH / 2, 12, "Enter begins", PANEL_FG, BLACK,
                         zk::CENTER_JUSTIFIED);
            return;
        }
        drawMap(screen);
        drawPanel(screen);
        if (in_inventory) {
            const int width = 26, height = static_cast<int>(items.size()) + 4;
            const int x = (MAP_WIDTH - width) / 2, y = 4;
            screen.drawFrame(x, y, width, height, "Inventory", TITLE_FG, BLACK, zk::FrameStyle::DOUBLE);
            inventory.draw(screen, x + 2, y + 1, width - 4, height - 3);
            screen.print(x + width / 2, y + height - 2, "Esc closes", PANEL_FG, BLACK, zk::CENTER_JUSTIFIED);
        }
    }

    void drawMap(zk::Console &screen) const {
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
    }

    void drawPanel(zk::Console &screen) const {
        const int x = MAP_WIDTH;
        screen.drawFrame(x, 0, PANEL_WIDTH, 5, zk::escapeMarkup(hero_name), TITLE_FG, BLACK,
                         zk::FrameStyle::SINGLE);
        int shown_hp = hp > 0 ? hp : 0;
        screen.drawBar(x + 2, 2, PANEL_WIDTH - 4, static_cast<float>(shown_hp) / MAX_HP, HEALTH_FULL,
                       HEALTH_EMPTY, "HP " + std::to_string(shown_hp) + "/" + std::to_string(MAX_HP),
                       PANEL_FG);
        screen.print(x + 2, 3, "Goblins: " + std::to_string(goblins.size()), PANEL_FG, BLACK);
        screen.drawFrame(x, 5, PANEL_WIDTH, MAP_HEIGHT - 5, "Log", TITLE_FG, BLACK, zk::FrameStyle::SINGLE);
        messages.draw(screen, x + 1, 6, PANEL_WIDTH - 2, MAP_HEIGHT - 7);
    }

    void say(const std::string &text, zk::Rgb fg) { messages.add(text, fg); }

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
    std::shared_ptr<zk::Console> p_screen;
    zk::TextField name_field;
    zk::Menu inventory;
    zk::MessageLog messages;
    std::vector<std::string> items{"Healing potion", "Healing potion", "Scroll of mapping"};
    std::string hero_name;
    bool naming = true;
    bool in_inventory = false;
    int hero_x = 0, hero_y = 0;
    int hp = MAX_HP;
    std::uint64_t seed;
    // Every turn since the dungeon was made, as saved; and those of the save it was started from.
    std::string moves;
    std::string saved_moves;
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
        auto p_key = static_cast<const zk::EventKeyboard *>(p_event);
        if (p_key->getKey() == zk::Keyboard::Q && p_key->getKeyboardAction() == zk::KEY_PRESSED) {
            zk::GameManager::getInstance().setGameOver();
            return 1;
        }
        // On the key's release: its text has come by then, and does not land in the name asked next.
        if (p_key->getKeyboardAction() != zk::KEY_RELEASED || done) return 1;
        done = true;
        new Dungeon(seed);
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
    bool done = false;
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
        new Dungeon(saved.seed, &saved);
    } else if (zk::loadXp("title.xp", title) == 0) {
        log.writeLog("Rogue: title picture loaded.");
        new Title(title, seed);
    } else {
        new Dungeon(seed);
    }
    // Turn-based: nothing moves between the player's keys, so the loop sleeps until one comes.
    game.setWaitForInput(true);
    game.run();
    game.shutDown();
    return 0;
}
