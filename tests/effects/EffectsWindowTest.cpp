// Particle effects and the title sequence in a real window: screenshots kept in the test output
// folder for a look, and checks of their pixels.

#include "DisplayManager.h"
#include "EventStep.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Object.h"
#include "Particle.h"
#include "Splash.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>       // std::sqrt
#include <cstdlib>     // std::system
#include <filesystem>  // std::filesystem::create_directories
#include <functional>
#include <string>
#include <thread>  // std::this_thread::sleep_for

namespace {

// The window of 1024 x 768 pixels over 80 x 24 cells, so a cell is 12.8 by 32 pixels.
const float CELL_W = 12.8f;
const float CELL_H = 32.f;

// What the back buffer holds now, the characters and shapes drawn so far included.
sf::Image screenshot() {
    sf::RenderWindow *p_window = zk::DisplayManager::getInstance().getWindow();
    sf::Texture texture;
    texture.create(p_window->getSize().x, p_window->getSize().y);
    texture.update(*p_window);
    return texture.copyToImage();
}

void keep(const sf::Image &image, const std::string &name) {
    std::filesystem::create_directories(ZK_TEST_OUTPUT_DIR);
    EXPECT_TRUE(image.saveToFile(std::string(ZK_TEST_OUTPUT_DIR) + "/" + name));
}

using Pick = std::function<bool(sf::Color)>;

// Pixels that pick accepts, in all and in a rectangle [x0, x1) x [y0, y1).
int count(const sf::Image &image, const Pick &pick, int x0 = 0, int y0 = 0, int x1 = 100000,
          int y1 = 100000) {
    int n = 0;
    int w = static_cast<int>(image.getSize().x), h = static_cast<int>(image.getSize().y);
    for (int y = std::max(0, y0); y < std::min(h, y1); y++) {
        for (int x = std::max(0, x0); x < std::min(w, x1); x++) n += pick(image.getPixel(x, y));
    }
    return n;
}

// Shapes are blended over black, so their colours come out darkened by their opacity.
bool grey(sf::Color c) { return c.r > 25 && std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8; }
bool orange(sf::Color c) { return c.r > 40 && c.r > 2 * c.g && c.g > c.b; }
bool pink(sf::Color c) { return c.r > 40 && c.b > c.r / 3 && c.g < c.b; }
bool light(sf::Color c) { return c.r > 60 && c.g > 60 && c.b > 60; }
bool green(sf::Color c) { return c.g > 120 && c.r < 60 && c.b < 60; }
bool blue(sf::Color c) { return c.b > 120 && c.r < 60 && c.g < 60; }

class EffectsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::useConfig("font_file:" + zktest::sourcePath("zk-font.ttf") + ",\nrandom_seed:1234,\n");
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
        ASSERT_NE(nullptr, zk::DisplayManager::getInstance().getWindow());
        zktest::keepGraphicsDriverLoaded();
    }
    void TearDown() override {
        zk::GameManager::getInstance().shutDown();
        zk::GameManager::getInstance().setGameOver(false);
    }

    // n turns of the loop without its timing; the last one's drawing is left in the back buffer.
    static void run(int n) {
        zk::DisplayManager &display = zk::DisplayManager::getInstance();
        zk::WorldManager &world = zk::WorldManager::getInstance();
        for (int i = 0; i < n; i++) {
            display.swapBuffers();
            zk::EventStep s(i);
            zk::GameManager::getInstance().onEvent(&s);
            world.update();
            world.draw();
        }
    }
};

// The centre of the world cell (40, 12) in pixels, where a shape of size s is centred s / 2 right of
// and below the cell corner.
const float ORIGIN_X = 40 * CELL_W;
const float ORIGIN_Y = 12 * CELL_H;

TEST_F(EffectsWindowTest, PuffRisesAsAGreyCloud) {
    zk::GameManager::getInstance().getRandom().seed(12);
    ASSERT_EQ(0, zk::addParticles(zk::PUFF, zk::Vector(40, 12), 2.0f));
    run(12);
    sf::Image image = screenshot();
    keep(image, "effect-puff.png");
    int above = count(image, grey, 0, 0, 1024, static_cast<int>(ORIGIN_Y));
    int below = count(image, grey, 0, static_cast<int>(ORIGIN_Y) + 20, 1024, 768);
    EXPECT_GT(above, 500);
    EXPECT_LT(below, above / 10);
}

TEST_F(EffectsWindowTest, BurstScattersOrangeSparksEveryWay) {
    ASSERT_EQ(0, zk::addParticles(zk::BURST, zk::Vector(40, 12), 2.0f));
    run(9);
    sf::Image image = screenshot();
    keep(image, "effect-burst.png");
    int cx = static_cast<int>(ORIGIN_X), cy = static_cast<int>(ORIGIN_Y);
    EXPECT_GT(count(image, orange, 0, 0, cx, cy), 20);
    EXPECT_GT(count(image, orange, cx, 0, 1024, cy), 20);
    EXPECT_GT(count(image, orange, 0, cy, cx, 768), 20);
    EXPECT_GT(count(image, orange, cx, cy, 1024, 768), 20);
}

TEST_F(EffectsWindowTest, RingSpreadsAsARingWithAnEmptyMiddle) {
    ASSERT_EQ(0, zk::addParticles(zk::RING, zk::Vector(40, 12), 2.0f));
    const int steps = 12;
    run(steps);
    sf::Image image = screenshot();
    keep(image, "effect-ring.png");
    // Every particle is steps x 0.12 cells from where it started; its circle of radius 5 pixels is
    // centred 2.5 pixels right of and below that point.
    float radius = steps * 0.08f * (1 + 2.0f / 4);
    float centre_x = ORIGIN_X + 2.5f, centre_y = ORIGIN_Y + 2.5f;
    int inside = 0, on = 0;
    for (unsigned y = 0; y < image.getSize().y; y++) {
        for (unsigned x = 0; x < image.getSize().x; x++) {
            if (!pink(image.getPixel(x, y))) continue;
            float dx = (x - centre_x) / CELL_W, dy = (y - centre_y) / CELL_H;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < radius * 0.5f) inside++;
            if (d > radius * 0.7f && d < radius * 1.3f) on++;
        }
    }
    EXPECT_GT(on, 300);
    EXPECT_EQ(0, inside);
}

TEST_F(EffectsWindowTest, RocketFlyUpLeavingTrails) {
    zk::GameManager::getInstance().getRandom().seed(99);
    ASSERT_EQ(0, zk::addParticles(zk::ROCKET, zk::Vector(40, 20), 2.0f));
    run(15);
    sf::Image image = screenshot();
    keep(image, "effect-rocket.png");
    EXPECT_GT(zk::WorldManager::getInstance().objectsOfType("Particle").getCount(), 0);
    // Fireworks and their trails lie above the launch point, in their (randomly spread) colours.
    auto lit = [](sf::Color c) { return c.r > 40 || c.g > 40 || c.b > 40; };
    int launch_y = static_cast<int>(20 * CELL_H);
    EXPECT_GT(count(image, lit, 0, 0, 1024, launch_y), 100);
    EXPECT_LT(count(image, lit, 0, launch_y + 20, 1024, 768), 20);
}

TEST_F(EffectsWindowTest, StarfieldFillsTheScreenWithWhiteDots) {
    ASSERT_EQ(0, zk::addParticles(zk::STARFIELD, zk::DIR_LEFT, 1.0f));
    run(10);
    sf::Image image = screenshot();
    keep(image, "starfield.png");
    // 16 stars over the screen, in each half.
    EXPECT_GT(count(image, light, 0, 0, 512, 768), 40);
    EXPECT_GT(count(image, light, 512, 0, 1024, 768), 40);
}

// Drawn after everything else at one chosen step: keeps a screenshot of the screen then.
class Camera : public zk::Object {
  public:
    Camera(int init_at, sf::Image &init_image) : at(init_at), image(init_image) {
        setSolidness(zk::SPECTRAL);
        setAltitude(zk::MAX_ALTITUDE);
        setPosition(zk::Vector(0, 0));
    }
    int draw() override {
        if (zk::GameManager::getInstance().getStepCount() == at) image = screenshot();
        return 0;
    }

  private:
    int at;
    sf::Image &image;
};

TEST_F(EffectsWindowTest, SplashAtRestShowsTheNameAndTheFigureOnItsTwig) {
    sf::Image sliding, flying, image;
    // Steps 14 (slanted name still sliding), 31 (the figure flying up) and 71 (the name upright and
    // the figure at rest since step 60) of the sequence.
    new Camera(13, sliding);
    new Camera(30, flying);
    new Camera(70, image);
    ASSERT_EQ(0, zk::splash());
    ASSERT_EQ(1024u, image.getSize().x);
    keep(sliding, "splash-sliding.png");
    keep(flying, "splash-flying.png");
    keep(image, "splash-rest.png");
    EXPECT_GT(count(flying, blue), 200);
    // The name fills the middle rows, left of the centre; the figure sits just right of it.
    EXPECT_GT(count(image, green, 0, static_cast<int>(8 * CELL_H), 800, static_cast<int>(17 * CELL_H)), 2000);
    EXPECT_EQ(0, count(image, green, 0, 0, 1024, static_cast<int>(7 * CELL_H)));
    EXPECT_EQ(0, count(image, blue));
}

TEST_F(EffectsWindowTest, RealKeyPressEndsTheSplash) {
    sf::RenderWindow *p_window = zk::DisplayManager::getInstance().getWindow();
    sf::Vector2i origin = p_window->getPosition();
    // Keyboard input follows the pointer: there is no window manager to give focus.
    std::string move =
        "xdotool mousemove " + std::to_string(origin.x + 500) + " " + std::to_string(origin.y + 400);
    ASSERT_EQ(0, std::system(move.c_str()));
    for (int i = 0; i < 100 && sf::Mouse::getPosition(*p_window) != sf::Vector2i(500, 400); i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(0, std::system("xdotool key space"));
    ASSERT_EQ(0, zk::splash());
    // The key was waiting before the first step; it ends the sequence in that step (X may be a step
    // or two late).
    EXPECT_LT(zk::GameManager::getInstance().getStepCount(), 10);
    EXPECT_EQ(0, zk::WorldManager::getInstance().objectsOfType("Splash").getCount());
}

}  // namespace
