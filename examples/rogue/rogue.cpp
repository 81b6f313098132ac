// A small roguelike on the engine's grid toolkit and widgets: a dungeon of rooms and corridors cut by a
// BSP tree, the hero's field of view with the cells seen before drawn dim, goblins that chase the
// hero down a Dijkstra map once they have seen it, and a side panel with a health bar and the
// message log. It opens on a title picture drawn in REXPaint (title.xp), then asks the hero's name.
// Arrow keys or h/j/k/l walk (walking into a goblin strikes it), I opens the inventory, PageUp and
// PageDown scroll the log, Q quits. The game is turn-based: between the player's keys the loop
// sleeps. The dungeon comes from the configuration's random_seed (0: a new one each run). Run it
// from this folder; with display_backend:terminal it plays in the terminal.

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
#include <chrono>     // std::chrono::system_clock
#include <csignal>    // std::signal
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
    explicit Dungeon(std::uint64_t seed)
        : map(MAP_WIDTH, MAP_HEIGHT),
          seen(MAP_WIDTH * MAP_HEIGHT, false),
          chase(map, 1.0f),
          random(seed),
          p_screen(std::make_shared<zk::Console>(MAP_WIDTH + PANEL_WIDTH, MAP_HEIGHT)),
          name_field(24),
          inventory({}),
          messages(100) {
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
        name_field.setMaxLength(20);
        name_field.setText("Rogue");
        zk::WorldManager::getInstance().showConsole(p_screen, zk::Vector(0, 0));
        redraw();
    }

    ~Dungeon() override { zk::WorldManager::getInstance().hideConsole(p_screen.get()); }

    int eventHandler(const zk::Event *p_event) override {
        if (naming) {
            name_field.handle(p_event);
            if (name_field.isDone()) begin();
        } else if (in_inventory) {
            inventory.handle(p_event);
            if (inventory.isChosen()) use(inventory.getSelected());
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
    }

    void command(const zk::Event *p_event) {
        if (p_event->getType() != zk::KEYBOARD_EVENT) return;
        auto p_key = static_cast<const zk::EventKeyboard *>(p_event);
        if (p_key->getKeyboardAction() != zk::KEY_PRESSED) return;
        int dx = 0, dy = 0;
        switch (p_key->getKey()) {
            case zk::Keyboard::LEFTARROW:
            case zk::Keyboard::H: dx = -1; break;
            case zk::Keyboard::RIGHTARROW:
            case zk::Keyboard::L: dx = 1; break;
            case zk::Keyboard::UPARROW:
            case zk::Keyboard::K: dy = -1; break;
            case zk::Keyboard::DOWNARROW:
            case zk::Keyboard::J: dy = 1; break;
            case zk::Keyboard::I: openInventory(); return;
            case zk::Keyboard::Q: zk::GameManager::getInstance().setGameOver(); return;
            default: return;
        }
        if (hp > 0) turn(dx, dy);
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

    void use(int index) {
        if (index < 0 || index >= static_cast<int>(items.size())) return;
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
    if (zk::loadXp("title.xp", title) == 0) {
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
