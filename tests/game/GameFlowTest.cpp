// The game played headless through events: starting, quitting, losing, winning, and a walk through
// the maze to its end.

#include "GameFixture.h"

#include "GameOver.h"
#include "GameStart.h"
#include "GameoverTrigger.h"
#include "Hero.h"
#include "Level.h"
#include "Reticle.h"
#include "Saucer.h"
#include "Wall.h"

#include <algorithm>  // std::min
#include <set>

using zktest::GameTest;

namespace {

const char *const LAYOUT[8] = {"H.WWWWWW", "W..WWW..", "WW..W..W", "WWW...WW",
                               "WWWW.WWW", "WW...WWW", "W..W.WWW", "..WW...T"};

class GameFlowTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        createStartScreen();
        p_start = first<GameStart>();
        ASSERT_NE(nullptr, p_start);
    }
    // A game started with P, as the input manager reports the press.
    Hero *play() {
        press(zk::Keyboard::P);
        return first<Hero>();
    }
    // Steps until no game-over screen is left (at most two of its lifetimes).
    void waitOutGameOver() {
        for (int i = 0; i < 130 && count("GameOver") > 0; i++) step();
        ASSERT_EQ(0, count("GameOver"));
    }

    GameStart *p_start = nullptr;
};

}  // namespace

TEST_F(GameFlowTest, StartScreenSettings) {
    EXPECT_EQ("GameStart", p_start->getType());
    EXPECT_EQ(zk::CENTER_CENTER, p_start->getLocation());
    EXPECT_EQ(zk::SPECTRAL, p_start->getSolidness());
    EXPECT_EQ(zk::MAX_ALTITUDE, p_start->getAltitude());
    EXPECT_EQ("gamestart", p_start->getAnimation().getName());
    EXPECT_EQ(1, count("GameStart"));
}

TEST_F(GameFlowTest, PBuildsTheLevel) {
    Hero *p_hero = play();
    ASSERT_NE(nullptr, p_hero);
    EXPECT_EQ(zk::Vector(3, 1), p_hero->getPosition());
    EXPECT_EQ(p_hero, world().getViewFollowing());
    EXPECT_EQ(zk::Box(zk::Vector(0, 0), 80, 40), world().getBoundary());

    std::vector<zk::Vector> expected_walls;
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            if (LAYOUT[y][x] == 'W') expected_walls.push_back(zk::Vector(1 + 10 * x, 1 + 5 * y));
        }
    }
    std::vector<Wall *> walls = allOf<Wall>();
    ASSERT_EQ(38u, walls.size());
    for (const zk::Vector &spot : expected_walls) {
        int on_spot = 0;
        for (Wall *p_w : walls) on_spot += p_w->getPosition() == spot;
        EXPECT_EQ(1, on_spot) << spot.getX() << "," << spot.getY();
    }
    for (Wall *p_w : walls) EXPECT_EQ("Wall", p_w->getType());

    std::vector<GameoverTrigger *> ends = allOf<GameoverTrigger>();
    ASSERT_EQ(1u, ends.size());
    EXPECT_EQ(zk::Vector(71, 36), ends[0]->getPosition());
    EXPECT_EQ("(Undefined)", ends[0]->getType());
    // The hero is built first and the end objective last.
    EXPECT_LT(p_hero->getId(), walls[0]->getId());
    for (Wall *p_w : walls) EXPECT_LT(p_w->getId(), ends[0]->getId());

    std::vector<zk::Object *> saucers = all("Enemy");
    ASSERT_EQ(16u, saucers.size());
    // Each in the middle of a room of its own, inside the world and away from the hero.
    for (zk::Object *p_s : saucers) {
        int x, y;
        Level::cellAt(p_s->getPosition(), x, y);
        EXPECT_TRUE(Level::isOpen(x, y)) << ::testing::PrintToString(p_s->getPosition());
        EXPECT_EQ(Level::roomMiddle(x, y), p_s->getPosition());
        EXPECT_GE(x + y, Saucer::START_ROOMS_AWAY) << "the hero's room is (0, 0)";
        EXPECT_EQ(0, world().getCollisions(p_s, p_s->getPosition()).getCount());
    }

    EXPECT_EQ(2, count("ViewObject"));
    zk::ViewObject *p_health = display("Health");
    zk::ViewObject *p_mana = display("Mana");
    ASSERT_NE(nullptr, p_health);
    ASSERT_NE(nullptr, p_mana);
    EXPECT_EQ(zk::TOP_LEFT, p_health->getLocation());
    EXPECT_EQ(3, p_health->getValue());
    EXPECT_EQ(zk::RED, p_health->getColor());
    EXPECT_EQ(zk::TOP_CENTER, p_mana->getLocation());
    EXPECT_EQ(10, p_mana->getValue());
    EXPECT_EQ(zk::BLUE, p_mana->getColor());

    EXPECT_FALSE(p_start->isActive());
    Reticle *p_reticle = first<Reticle>();
    ASSERT_NE(nullptr, p_reticle);
    EXPECT_EQ(zk::Vector(40, 20), p_reticle->getPosition());
}

TEST_F(GameFlowTest, QOnTheStartScreenEndsTheProgramWhateverTheAction) {
    for (zk::EventKeyboardAction action : {zk::KEY_PRESSED, zk::KEY_DOWN, zk::KEY_RELEASED}) {
        gm().setGameOver(false);
        key(zk::Keyboard::Q, action);
        EXPECT_TRUE(gm().getGameOver()) << action;
    }
    gm().setGameOver(false);
    key(zk::Keyboard::X, zk::KEY_PRESSED);
    EXPECT_FALSE(gm().getGameOver());
    EXPECT_EQ(0, count("Hero"));
}

TEST_F(GameFlowTest, QDuringPlayEndsTheGameNotTheProgram) {
    Hero *p_hero = play();
    ASSERT_NE(nullptr, p_hero);
    step(5);
    // P reaches only the hero now: no second level.
    press(zk::Keyboard::P);
    EXPECT_EQ(38, count("Wall"));
    // Held or released Q does nothing to the hero.
    key(zk::Keyboard::Q, zk::KEY_DOWN);
    key(zk::Keyboard::Q, zk::KEY_RELEASED);
    step();
    ASSERT_EQ(1, count("Hero"));

    key(zk::Keyboard::Q, zk::KEY_PRESSED);
    EXPECT_FALSE(gm().getGameOver());
    step();
    EXPECT_EQ(0, count("Hero"));
    EXPECT_EQ(1, count("GameOver"));
    step();
    EXPECT_EQ(0, count("Reticle"));
    GameOver *p_over = first<GameOver>();
    ASSERT_NE(nullptr, p_over);
    EXPECT_EQ(zk::CENTER_CENTER, p_over->getLocation());

    waitOutGameOver();
    step();  // the clean-up's deletions happen at the end of the next step
    EXPECT_TRUE(p_start->isActive());
    EXPECT_EQ(0, count("Enemy"));
    EXPECT_EQ(0, count("ViewObject"));
    EXPECT_EQ(1, count("GameStart"));
}

// However a game ends, it takes everything it made with it: after three games the world holds
// exactly what it held before the first, and the start screen looks as it did then.
TEST_F(GameFlowTest, NothingOfAGameStaysBehind) {
    step();
    const std::map<std::string, int> before = census();
    const std::vector<std::string> first_screen = screenRows();
    ASSERT_EQ(1, before.at("GameStart"));
    for (int game = 1; game <= 3; game++) {
        Hero *p_hero = play();
        ASSERT_NE(nullptr, p_hero);
        step(31);
        // Weapons in flight and on the ground when the game ends.
        mouse(zk::CLICKED, zk::Mouse::RIGHT);
        step(31);
        key(zk::Keyboard::E, zk::KEY_PRESSED);
        step(2);
        if (game == 2) {
            // Won: the hero stays on the objective through the game-over screen, deaf to keys.
            p_hero->setPosition(zk::Vector(67, 36));
            world().moveObject(p_hero, zk::Vector(68, 36));
            key(zk::Keyboard::A, zk::KEY_PRESSED);
            EXPECT_EQ(zk::Vector(67, 36), p_hero->getPosition());
        } else {
            key(zk::Keyboard::Q, zk::KEY_PRESSED);
        }
        step();
        waitOutGameOver();
        step();
        EXPECT_EQ(before, census()) << "after game " << game;
        EXPECT_EQ(first_screen, screenRows()) << "after game " << game;
        EXPECT_TRUE(p_start->isActive());
    }
}

TEST_F(GameFlowTest, SaucersTouchingTheHeroLowerHealthAndEndTheGame) {
    Hero *p_hero = play();
    ASSERT_NE(nullptr, p_hero);
    for (int hit = 1; hit <= 3; hit++) {
        Saucer *p_saucer = new Saucer();
        // From free space next to the hero onto it.
        p_saucer->setPosition(zk::Vector(10, 1));
        EXPECT_EQ(-1, world().moveObject(p_saucer, zk::Vector(6, 1)));
        EXPECT_EQ(3 - hit, display("Health")->getValue());
        EXPECT_EQ(3 - hit, p_hero->getHealth());
        int saucers = count("Enemy");
        step();
        EXPECT_EQ(saucers - 1, count("Enemy")) << "the saucer that hit goes";
        if (hit < 3) {
            ASSERT_EQ(1, count("Hero"));
        }
    }
    EXPECT_EQ(0, count("Hero"));
    EXPECT_EQ(1, count("GameOver"));
    waitOutGameOver();
    step();
    EXPECT_EQ(0, count("Enemy"));
    EXPECT_EQ(0, count("ViewObject"));
    EXPECT_TRUE(p_start->isActive());
}

TEST_F(GameFlowTest, AWinAtTheObjectiveEndsTheGameOnce) {
    Hero *p_hero = play();
    ASSERT_NE(nullptr, p_hero);
    p_hero->setPosition(zk::Vector(67, 36));
    EXPECT_EQ(-1, world().moveObject(p_hero, zk::Vector(68, 36)));
    EXPECT_EQ(1, count("GameOver"));
    EXPECT_TRUE(p_hero->isFinished());
    ASSERT_NE(nullptr, first<GameOver>());
    EXPECT_TRUE(first<GameOver>()->isWon());
    // A saucer reaching the winner does it no harm.
    Saucer *p_saucer = new Saucer();
    p_saucer->setPosition(zk::Vector(70, 36));
    world().moveObject(p_saucer, p_hero->getPosition());
    EXPECT_EQ(3, p_hero->getHealth());
    EXPECT_EQ(3, display("Health")->getValue());
    step();
    EXPECT_EQ(0, static_cast<int>(allOf<GameoverTrigger>().size()));
    waitOutGameOver();
    step();
    EXPECT_EQ(0, count("Hero"));
    EXPECT_EQ(0, count("Reticle"));
    EXPECT_EQ(0, count("GameOver")) << "the won hero's removal brings no second game-over screen";
    EXPECT_EQ(0, count("Enemy"));
    EXPECT_TRUE(p_start->isActive());
}

// The hero walks the corridor from its cell to the end objective on the keyboard alone. The saucers
// are sent away first so that chance cannot end the walk.
TEST_F(GameFlowTest, ScriptedWalkThroughTheMaze) {
    step();
    const std::vector<std::string> start_screen = screenRows();
    Hero *p_hero = play();
    ASSERT_NE(nullptr, p_hero);
    world().markForDelete(world().objectsOfType("Enemy"));
    step();

    struct Leg {
        zk::Keyboard::Key key;
        zk::Vector to;
    };
    // Down the middle of each corridor: columns at 10c + 1, rows at 5r + 1.
    const Leg legs[] = {
        {zk::Keyboard::D, {11, 1}},  {zk::Keyboard::S, {11, 6}},  {zk::Keyboard::D, {21, 6}},
        {zk::Keyboard::S, {21, 11}}, {zk::Keyboard::D, {31, 11}}, {zk::Keyboard::S, {31, 16}},
        {zk::Keyboard::D, {41, 16}}, {zk::Keyboard::S, {41, 36}}, {zk::Keyboard::D, {68, 36}},
    };
    for (const Leg &leg : legs) {
        for (int i = 0; i < 200 && p_hero->getPosition() != leg.to && count("GameOver") == 0; i++)
            hold(leg.key, 1);
        if (leg.to.getX() == 68) break;
        ASSERT_EQ(leg.to, p_hero->getPosition());
    }
    // The hero walks flush against the objective; the next step into it wins.
    EXPECT_EQ(1, count("GameOver"));
    EXPECT_EQ(zk::Vector(67, 36), p_hero->getPosition());
    ASSERT_GT(world().getView().getCorner().getY(), 10) << "the view followed the hero down";

    // The winning picture fills the middle of the window, wherever the view stands, once its words
    // have slid into place.
    step(15);
    std::vector<std::string> over = screenRows();
    ASSERT_EQ(24u, over.size());
    int title_row = -1, title_column = -1;
    for (int y = 0; y < 24; y++) {
        size_t at = over[y].find("Y   Y  OOO  U   U    W   W  OOO  N   N  !!");
        if (at == std::string::npos) continue;
        title_row = y;
        title_column = static_cast<int>(at);
    }
    // The picture is 43 columns by five rows, centred on column 40 and row 12.
    EXPECT_GE(title_row, 9);
    EXPECT_LE(title_row, 11);
    EXPECT_NEAR(18, title_column, 1);
    waitOutGameOver();
    step();
    EXPECT_TRUE(p_start->isActive());
    EXPECT_EQ(start_screen, screenRows());
}

// At the corridor junction the hero turns down from any column its figure fits through, not only
// from the corridor's middle: at x = 39 its glyphs sit inside the gap below.
TEST_F(GameFlowTest, TheHeroTurnsDownAtTheJunctionWhereverItsFigureFits) {
    Hero *p_hero = play();
    ASSERT_NE(nullptr, p_hero);
    world().markForDelete(world().objectsOfType("Enemy"));
    step();
    const struct {
        zk::Keyboard::Key key;
        zk::Vector to;
    } legs[] = {
        {zk::Keyboard::D, {11, 1}},  {zk::Keyboard::S, {11, 6}},  {zk::Keyboard::D, {21, 6}},
        {zk::Keyboard::S, {21, 11}}, {zk::Keyboard::D, {31, 11}}, {zk::Keyboard::S, {31, 16}},
        {zk::Keyboard::D, {39, 16}}, {zk::Keyboard::S, {39, 21}},
    };
    for (const auto &leg : legs) {
        for (int i = 0; i < 200 && p_hero->getPosition() != leg.to; i++) hold(leg.key, 1);
        ASSERT_EQ(leg.to, p_hero->getPosition());
    }
}

// Every position the hero can reach from its start by single steps stays inside the empty cells of
// the maze: the walls close the corridors, also along the world's edges.
TEST_F(GameFlowTest, NoWayAroundTheMaze) {
    Hero *p_hero = play();
    ASSERT_NE(nullptr, p_hero);
    world().markForDelete(world().objectsOfType("Enemy"));
    step();
    auto index = [](int x, int y) { return y * 81 + x; };
    std::vector<bool> seen(81 * 41, false);
    std::vector<std::pair<int, int>> todo = {{3, 1}};
    seen[index(3, 1)] = true;
    bool touched_end = false;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        // The cell of the layout that holds this spot (walls reach 5 columns left and 1.5 rows up);
        // the last column and row reach on to the world's edge.
        int col = std::min(7, (x + 5) / 10), row = std::min(7, static_cast<int>((y + 1.5f) / 5));
        EXPECT_NE('W', LAYOUT[row][col]) << x << "," << y;
        const int moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto &m : moves) {
            int nx = x + m[0], ny = y + m[1];
            // The hero's figure (three cells each way) stays on the world's cells, 0 to 79 and 0 to 39.
            if (nx < 1 || nx > 78 || ny < 1 || ny > 38 || seen[index(nx, ny)]) continue;
            zk::ObjectList in_way = world().getCollisions(p_hero, zk::Vector(nx, ny));
            if (!in_way.isEmpty()) {
                zk::ObjectListIterator li(&in_way);
                for (li.first(); !li.isDone(); li.next())
                    touched_end |= dynamic_cast<GameoverTrigger *>(li.currentObject()) != nullptr;
                continue;
            }
            seen[index(nx, ny)] = true;
            todo.push_back({nx, ny});
        }
    }
    EXPECT_TRUE(touched_end);
}

// The displays have rows of their own above the maze: at the start the hero stands whole in the
// first rows under them, and no world character shares a row with a display. Nothing in the world
// moved for it.
TEST_F(GameFlowTest, DisplaysNeverCoverTheMaze) {
    Hero *p_hero = play();
    ASSERT_NE(nullptr, p_hero);
    step();
    EXPECT_EQ(zk::Vector(3, 1), p_hero->getPosition());
    std::vector<std::string> rows = screenRows();
    ASSERT_EQ(24u, rows.size());
    EXPECT_NE(std::string::npos, rows[1].find("| Health 3 |")) << rows[1];
    EXPECT_NE(std::string::npos, rows[1].find("| Mana 10 |")) << rows[1];
    for (int y = 0; y < 3; y++) {
        EXPECT_EQ(std::string::npos, rows[y].find('#')) << "a wall in display row " << y << ": " << rows[y];
    }
    for (int y = 3; y < 24; y++) {
        EXPECT_EQ(std::string::npos, rows[y].find("Health")) << rows[y];
        EXPECT_EQ(std::string::npos, rows[y].find("Mana")) << rows[y];
        EXPECT_EQ(std::string::npos, rows[y].find("---")) << rows[y];
    }
    // The hero's picture, whole, in the maze's first rows; the corridor to its right is open.
    EXPECT_EQ(" O ", rows[3].substr(2, 3));
    EXPECT_EQ("/|\\", rows[4].substr(2, 3));
    EXPECT_EQ("/ \\", rows[5].substr(2, 3));
    EXPECT_EQ(std::string(9, ' '), rows[4].substr(6, 9));
}

// Each spell takes one from the "Mana" display, as each hit takes one from "Health".
TEST_F(GameFlowTest, ManaDisplayCountsSpells) {
    Hero *p_hero = play();
    ASSERT_NE(nullptr, p_hero);
    for (int spell = 0; spell < 3; spell++) {
        step(30);
        key(zk::Keyboard::E, zk::KEY_PRESSED);
    }
    step();
    EXPECT_EQ(7, p_hero->getMana());
    EXPECT_EQ(7, display("Mana")->getValue());
    // The box keeps the width it had at 10.
    EXPECT_NE(std::string::npos, screenRows()[1].find("| Mana  7 |"));
    EXPECT_NE(std::string::npos, screenRows()[0].find(" " + std::string(9, '-') + " "));
}

TEST_F(GameFlowTest, AWinShowsItsOwnPictureWithFireworksALossTheGameOver) {
    // The screen some steps into the end of a game, once won and once lost.
    auto endScreen = [this](bool win) {
        // The sparks' directions come from the engine's generator: the same every run.
        gm().getRandom().seed(2026);
        Hero *p_hero = play();
        if (!p_hero) return std::string();
        if (win) {
            p_hero->setPosition(zk::Vector(67, 36));
            world().moveObject(p_hero, zk::Vector(68, 36));
        } else {
            world().markForDelete(p_hero);
        }
        for (int i = 0; i < 20; i++) step();
        if (win) {
            // The fireworks fill the sky: sparks in each third of the view's width, in its upper
            // and in its lower half.
            zk::Box view = world().getView();
            std::set<int> sections;
            for (zk::Object *p_spark : all("Particle")) {
                zk::Vector at = p_spark->getPosition() - view.getCorner();
                if (at.getX() < 0 || at.getY() < 0 || at.getX() >= view.getHorizontal() ||
                    at.getY() >= view.getVertical())
                    continue;
                sections.insert(static_cast<int>(3 * at.getX() / view.getHorizontal()) +
                                3 * static_cast<int>(2 * at.getY() / view.getVertical()));
            }
            EXPECT_EQ(6u, sections.size()) << "sparks in " << sections.size() << " of the 6 parts of the sky";
        }
        std::string text;
        for (const std::string &row : screenRows()) text += row + "\n";
        int rockets = count("Particle");
        waitOutGameOver();
        step();
        return text + (rockets > 0 ? "fireworks" : "");
    };
    std::string won = endScreen(true);
    std::string lost = endScreen(false);
    EXPECT_NE(std::string::npos, won.find("Y   Y  OOO  U   U")) << won;
    EXPECT_EQ(std::string::npos, won.find("GGG")) << won;
    EXPECT_NE(std::string::npos, won.find("fireworks"));
    EXPECT_NE(std::string::npos, lost.find(" GGG   AAA")) << lost;
    EXPECT_EQ(std::string::npos, lost.find("fireworks"));
}
