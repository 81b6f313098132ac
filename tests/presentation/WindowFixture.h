#pragma once

// A real window for pixel tests: the default 1024x768 window of 80x24 cells with the project's font,
// the log started, and helpers to read back what was drawn.

#include "Config.h"
#include "DisplayManager.h"
#include "LogManager.h"
#include "TestSupport.h"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::useConfig("font_file:" + zktest::sourcePath("zk-font.ttf") + ",\n" + extraConfig());
        zk::Config::getInstance().loadConfig();
        ASSERT_EQ(0, zk::LogManager::getInstance().startUp());
        ASSERT_EQ(0, display().startUp());
        ASSERT_NE(nullptr, display().getWindow());
        zktest::keepGraphicsDriverLoaded();
    }

    void TearDown() override {
        display().shutDown();
        zk::LogManager::getInstance().shutDown();
    }

    // Configuration lines added to the font line.
    virtual std::string extraConfig() const { return ""; }

  public:
    static zk::DisplayManager &display() { return zk::DisplayManager::getInstance(); }

    // What the back buffer holds now, with the characters drawn so far.
    static sf::Image screenshot() {
        sf::RenderWindow *p_window = display().getWindow();
        sf::Texture texture;
        texture.create(p_window->getSize().x, p_window->getSize().y);
        texture.update(*p_window);
        return texture.copyToImage();
    }

    // Starts a fresh frame: the back buffer cleared to the background colour.
    static void newFrame() { ASSERT_EQ(0, display().swapBuffers()); }

    // Number of pixels in [x0, x1) x [y0, y1) for which pick is true.
    static int countPixels(const sf::Image &image, int x0, int y0, int x1, int y1,
                           const std::function<bool(sf::Color)> &pick) {
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(y1, static_cast<int>(image.getSize().y)); y++) {
            for (int x = std::max(0, x0); x < std::min(x1, static_cast<int>(image.getSize().x)); x++) {
                if (pick(image.getPixel(x, y))) count++;
            }
        }
        return count;
    }

    static int countColour(const sf::Image &image, sf::Color colour) {
        return countPixels(image, 0, 0, image.getSize().x, image.getSize().y,
                           [colour](sf::Color c) { return c == colour; });
    }

    // Pixels where the red channel dominates: a glyph drawn in red, antialiased edges included.
    static bool reddish(sf::Color c) { return c.r > 100 && c.g < 60 && c.b < 60; }

    // Pixels of colour inside the middle of a cell at integer view position (col, row), where its
    // own glyph is drawn and no neighbour's glyph reaches.
    static int inCell(const sf::Image &image, int col, int row, const std::function<bool(sf::Color)> &pick) {
        int x = static_cast<int>(col * 12.8f);
        int y = row * 32;
        return countPixels(image, x + 3, y + 6, x + 11, y + 28, pick);
    }

    static std::function<bool(sf::Color)> is(sf::Color colour) {
        return [colour](sf::Color c) { return c == colour; };
    }

    // The smallest rectangle holding every pixel that pick accepts; width 0 when there is none.
    static sf::IntRect boundsOf(const sf::Image &image, const std::function<bool(sf::Color)> &pick) {
        int min_x = INT32_MAX, min_y = INT32_MAX, max_x = -1, max_y = -1;
        for (unsigned y = 0; y < image.getSize().y; y++) {
            for (unsigned x = 0; x < image.getSize().x; x++) {
                if (!pick(image.getPixel(x, y))) continue;
                min_x = std::min(min_x, static_cast<int>(x));
                min_y = std::min(min_y, static_cast<int>(y));
                max_x = std::max(max_x, static_cast<int>(x));
                max_y = std::max(max_y, static_cast<int>(y));
            }
        }
        if (max_x < 0) return sf::IntRect();
        return sf::IntRect(min_x, min_y, max_x - min_x + 1, max_y - min_y + 1);
    }

    // The largest difference of one colour channel between two images of one size.
    static int largestChannelDifference(const sf::Image &a, const sf::Image &b) {
        int largest = 0;
        for (unsigned y = 0; y < a.getSize().y; y++) {
            for (unsigned x = 0; x < a.getSize().x; x++) {
                sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
                largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                                    std::abs(p.a - q.a)});
            }
        }
        return largest;
    }

    // Number of pixels that differ between two images of one size.
    static int differingPixels(const sf::Image &a, const sf::Image &b) {
        int count = 0;
        for (unsigned y = 0; y < a.getSize().y; y++) {
            for (unsigned x = 0; x < a.getSize().x; x++) {
                if (a.getPixel(x, y) != b.getPixel(x, y)) count++;
            }
        }
        return count;
    }
};
