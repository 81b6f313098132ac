#pragma once

#include "Color.h"

#include <string>

namespace zk {

// Default largest sprite file in bytes: far beyond any real sprite, far below what exhausts memory.
const int DEFAULT_SPRITE_FILE_LIMIT = 16 * 1024 * 1024;
// Largest configuration file read, in bytes: a configuration is a few dozen short lines, and even
// a window title of a hundred thousand characters fits many times over.
const long long CONFIG_FILE_LIMIT = 16 * 1024 * 1024;

// Every engine setting with its default, read from "zk-config.txt" (or the file named by
// "ZELKOR_CONFIG"). Managers copy what they need when they start.
class Config {
  public:
    static Config &getInstance();

    // Fills the settings from a "key:value," text; an empty text reads the configuration file.
    // Missing or unusable values keep the current setting.
    void loadConfig(std::string config = "");
    // The configuration file's text without comment and empty lines, or "" when it cannot be read.
    // Warns (at any level, naming file and line) about unknown keys, lines without their final
    // comma (read as if it were there) and a name that is not a regular file.
    std::string readConfig() const;
    // Writes the configuration report to the log.
    void writeConfig() const;

    std::string getConfig() const;
    void setConfig(std::string new_config);

    int getWindowHorizontalPixels() const;
    void setWindowHorizontalPixels(int value);
    int getWindowVerticalPixels() const;
    void setWindowVerticalPixels(int value);
    int getWindowHorizontalChars() const;
    void setWindowHorizontalChars(int value);
    int getWindowVerticalChars() const;
    void setWindowVerticalChars(int value);
    int getWindowStyle() const;
    void setWindowStyle(int value);
    Color getWindowBackgroundColor() const;
    void setWindowBackgroundColor(Color value);
    int getFrameTime() const;
    void setFrameTime(int value);
    float getFontScale() const;
    void setFontScale(float value);
    std::string getWindowTitle() const;
    void setWindowTitle(std::string value);
    bool getShowMouse() const;
    void setShowMouse(bool value);
    bool getHeadless() const;
    void setHeadless(bool value);
    // While forced, the configuration is headless whatever a file read later says (for replays).
    void forceHeadless(bool value);
    std::string getFontFile() const;
    void setFontFile(std::string value);
    std::string getLogFile() const;
    void setLogFile(std::string value);
    int getRandomSeed() const;
    void setRandomSeed(int value);
    bool getNetworking() const;
    void setNetworking(bool value);
    int getQuadtreeThreshold() const;
    void setQuadtreeThreshold(int value);
    int getQuadtreeDepth() const;
    void setQuadtreeDepth(int value);
    int getGridWidth() const;
    void setGridWidth(int value);
    int getGridHeight() const;
    void setGridHeight(int value);
    // Largest sprite file, in bytes, that the resource manager reads (key sprite_file_limit).
    int getSpriteFileLimit() const;
    void setSpriteFileLimit(int value);
    // The name of the display backend (where the display draws and the input reads from): "window"
    // by default ("browser" in the browser build), "terminal", "headless", or any other a build
    // holds. Start-up refuses a name the build does not hold.
    std::string getDisplayBackend() const;
    void setDisplayBackend(std::string value);
    // In a terminal, milliseconds without a repeat after which a key counts as released.
    int getKeyReleaseTime() const;
    void setKeyReleaseTime(int value);
    // Whether a resized window stretches the picture over all of it instead of keeping the cells'
    // proportions (false: scaled as far as it fits, centred on the window's colour).
    bool getWindowStretch() const;
    void setWindowStretch(bool value);

    // Puts every setting back to its default (the text included). For tests and tools.
    void reset();

  private:
    Config();
    Config(const Config &) = delete;
    Config &operator=(const Config &) = delete;

    std::string config;
    int window_horizontal_pixels;
    int window_vertical_pixels;
    int window_horizontal_chars;
    int window_vertical_chars;
    int window_style;
    Color window_background_color;
    int frame_time;
    float font_scale;
    std::string window_title;
    bool show_mouse;
    bool headless;
    bool force_headless = false;
    std::string font_file;
    std::string logfile;
    int random_seed;
    bool networking;
    int quadtree_threshold;
    int quadtree_depth;
    int grid_width;
    int grid_height;
    int sprite_file_limit;
    std::string display_backend;
    int key_release_time;
    bool window_stretch;
};

}  // namespace zk
