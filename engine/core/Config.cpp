/*
 * Holds the engine's settings in one shared object and fills them from configuration text. reset
 * gives the defaults; loadConfig then lays over them the values found in the text it is passed or,
 * when that is empty, in the file readConfig reads. readConfig reduces the file to one string of
 * comma-ended items, and loadConfig looks each key up in it with match. A key with no value there
 * leaves its setting alone, so loads add up until reset is called. The setters change single
 * settings directly and do not touch the stored text.
 */
#include "Config.h"

#include "LogManager.h"
#include "Match.h"
#include "ReadableFile.h"
#include "Utility.h"

#include <cctype>   // std::isspace
#include <cstdlib>  // std::getenv, std::strtof
#include <sstream>

namespace zk {

namespace {

// The build's own display: "window", and in the browser build the page ("browser"), set by the
// build for this file alone.
#ifndef ZK_DEFAULT_BACKEND
#define ZK_DEFAULT_BACKEND "window"
#endif
const char *const DEFAULT_BACKEND = ZK_DEFAULT_BACKEND;

// Every key the configuration file may hold.
const char *KEYS[] = {"frame_time",
                      "font_scale",
                      "window_horizontal_pixels",
                      "window_vertical_pixels",
                      "window_horizontal_chars",
                      "window_vertical_chars",
                      "window_background_color",
                      "window_style",
                      "window_title",
                      "show_mouse",
                      "headless",
                      "font_file",
                      "logfile",
                      "random_seed",
                      "networking",
                      "grid_width",
                      "grid_height",
                      "quadtree_depth",
                      "quadtree_threshold",
                      "sprite_file_limit",
                      "display_backend",
                      "key_release_time",
                      "window_stretch"};

// The comparison is exact, case included. A new setting needs its key in KEYS as well as a lookup
// in loadConfig: without the entry readConfig would warn that the key is ignored although
// loadConfig reads it.
bool isKnownKey(const std::string &key) {
    for (const char *known : KEYS) {
        if (key == known) return true;
    }
    return false;
}

// Serves the checks on a line only; the text handed on for matching keeps its blanks. The cast
// keeps bytes above 127 from reaching isspace as negative values, which is undefined.
std::string withoutBlanks(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    }
    return out;
}

// Warns about every key of one file line that no setting has: a misspelt key is otherwise
// silently ignored.
void warnUnknownKeys(const std::string &line, int line_number, const std::string &filename) {
    std::string items = withoutBlanks(line);
    size_t start = 0;
    // Walks the comma-separated items: for "frame_time:33,grid:20," it checks "frame_time", then
    // "grid", which gets a warning. A last item without a comma ends at the end of the line.
    while (start < items.size()) {
        size_t end = items.find(',', start);
        if (end == std::string::npos) end = items.size();
        std::string item = items.substr(start, end - start);
        // With no colon, find returns npos and the whole item counts as the key, so a stray word
        // is reported too.
        std::string key = item.substr(0, item.find(':'));
        if (!key.empty() && !isKnownKey(key)) {
            LogManager::getInstance().writeLog(
                "Config::readConfig(): Warning! Unknown key '%s' on line %d of '%s' ignored.", key.c_str(),
                line_number, filename.c_str());
        }
        start = end + 1;
    }
}

// In the order of the Color enum from BLACK to WHITE, because loadConfig casts the index to a
// Color: "blue" is at index 4, which is BLUE. Reordering either one alone would give wrong
// colours.
const char *COLOR_WORDS[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};

// Each lookup hands the matcher the whole text, so it never answers from a table that another
// caller primed in between.
void loadInt(const std::string &config, const char *key, int &setting) {
    std::string value = match(config, key);
    // An empty answer keeps the current setting, so defaults and earlier loads survive a text that
    // leaves the key out.
    if (!value.empty()) setting = leadingInt(value);
}

void loadBool(const std::string &config, const char *key, bool &setting) {
    std::string value = match(config, key);
    // Only the exact word "true" turns a setting on; any other value that is not empty, "True" and
    // "1" included, turns it off.
    if (!value.empty()) setting = value == "true";
}

void loadString(const std::string &config, const char *key, std::string &setting) {
    std::string value = match(config, key);
    if (!value.empty()) setting = value;
}

}  // namespace

// The defaults live in reset alone, so a new object and a reset one start out the same.
Config::Config() { reset(); }

// The object is made on the first call and the same one is returned from then on. Its
// initialisation is thread-safe by the language, but reads and writes of the settings afterwards
// have no lock.
Config &Config::getInstance() {
    static Config instance;
    return instance;
}

// Also drops the stored text. force_headless is deliberately absent from what is set here: after a
// reset headless is false, but while the force is on, the next loadConfig that has text sets it to
// true again.
void Config::reset() {
    config.clear();
    window_horizontal_pixels = 1024;
    window_vertical_pixels = 768;
    window_horizontal_chars = 80;
    window_vertical_chars = 24;
    // The value loadConfig stores for "default"; "fullscreen" stores 8.
    window_style = 5;
    window_background_color = BLACK;
    frame_time = 33;
    font_scale = 2.0f;
    window_title = "Zelkor";
    show_mouse = false;
    headless = false;
    font_file = "zk-font.ttf";
    logfile = "zelkor.log";
    random_seed = 0;
    networking = false;
    quadtree_threshold = 1;
    quadtree_depth = 10;
    grid_width = 20;
    grid_height = 8;
    sprite_file_limit = DEFAULT_SPRITE_FILE_LIMIT;
    display_backend = DEFAULT_BACKEND;
    key_release_time = 150;
    window_stretch = false;
}

// Returns the settings as one string without comments or line ends, or an empty string when the
// file cannot be read. A file with only comments and empty lines gives an empty string too, so
// loadConfig treats both cases alike and keeps the settings.
std::string Config::readConfig() const {
    const char *env_name = std::getenv("ZELKOR_CONFIG");
    // getenv returns null when the variable is not set, and a std::string must not be built from
    // null.
    std::string config_filename = env_name ? env_name : "zk-config.txt";
    LogManager &log = LogManager::getInstance();
    ReadableFile file;
    std::string contents;
    // readAll runs only once open has succeeded. Either failure leads into the block, where the
    // status picks the message.
    if (file.open(config_filename, CONFIG_FILE_LIMIT) != 0 || file.readAll(contents) != 0) {
        if (file.getStatus() == ReadableFile::NOT_OPENED) {
            log.writeLog(1, "Config::readConfig(): Cannot open Zelkor configuration file '%s'.",
                         config_filename.c_str());
        } else if (file.getStatus() == ReadableFile::NOT_REGULAR) {
            // A directory opens as a stream that reads nothing, which would pass for an empty file;
            // a device or a FIFO would never end.
            log.writeLog("Config::readConfig(): Warning! '%s' is not a regular file; configuration not read.",
                         config_filename.c_str());
        } else {
            log.writeLog("Config::readConfig(): Warning! '%s' is %s; configuration not read.",
                         config_filename.c_str(), file.getProblem().c_str());
        }
        return "";
    }
    std::istringstream lines(contents);
    std::string text;
    std::string line;
    for (int line_number = 1; std::getline(lines, line); line_number++) {
        // getline removes the "\n" only, so a file with "\r\n" line ends leaves a "\r" that would
        // otherwise land inside the joined text. Removing it before the next test also lets an
        // empty line of such a file count as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment needs its "#" in the first column; after a blank or a value the "#" is part of
        // the line's text.
        if (line.empty() || line[0] == '#') continue;
        warnUnknownKeys(line, line_number, config_filename);
        text += line;
        // Lines are joined with nothing between them: without its comma this line would swallow
        // the next line's key into its value.
        std::string items = withoutBlanks(line);
        // Looking at the copy without blanks accepts a comma followed by spaces and passes over a
        // line of blanks. For "frame_time:33" followed by "grid_width:20," the added comma gives
        // "frame_time:33,grid_width:20," instead of "frame_time:33grid_width:20,".
        if (!items.empty() && items.back() != ',') {
            log.writeLog(
                "Config::readConfig(): Warning! Line %d of '%s' does not end with ',': '%s'. "
                "Read as if it did.",
                line_number, config_filename.c_str(), line.c_str());
            text += ",";
        }
    }
    return text;
}

// Text from the caller replaces the file entirely; the two are not merged. Settings the text does
// not name keep their present values, not their defaults, so call reset first for a fresh start.
void Config::loadConfig(std::string new_config) {
    if (new_config.empty()) new_config = readConfig();
    // Stored before the lookups, which all read config. When there is no text this still empties
    // what getConfig returns, while the settings stay.
    setConfig(new_config);
    // With no text there is nothing to prime the matcher with, and its table may still hold some
    // other caller's text: keep every setting as it is.
    if (config.empty()) return;

    loadInt(config, "frame_time", frame_time);
    std::string scale = match(config, "font_scale");
    // strtof takes the leading number and drops what follows it, so "2.0," and "2.0" give the same
    // scale.
    if (!scale.empty()) font_scale = std::strtof(scale.c_str(), nullptr);
    loadInt(config, "window_horizontal_pixels", window_horizontal_pixels);
    loadInt(config, "window_vertical_pixels", window_vertical_pixels);
    loadInt(config, "window_horizontal_chars", window_horizontal_chars);
    loadInt(config, "window_vertical_chars", window_vertical_chars);

    std::string color = match(config, "window_background_color");
    if (!color.empty()) {
        bool known = false;
        // UNDEFINED_COLOR and CUSTOM lie outside this range and cannot be chosen by name. A word
        // that matches nothing is logged and the colour in force stays.
        for (int c = BLACK; c <= WHITE; c++) {
            if (color == COLOR_WORDS[c]) {
                window_background_color = static_cast<Color>(c);
                known = true;
            }
        }
        if (!known)
            LogManager::getInstance().writeLog("loadConfig(): Unsupported window color '%s'", color.c_str());
    }

    // A missing style passes silently, while an unknown one is logged; both keep the current
    // style.
    std::string style = match(config, "window_style");
    if (style == "fullscreen") {
        window_style = 8;
    } else if (style == "default") {
        window_style = 5;
    } else if (!style.empty()) {
        LogManager::getInstance().writeLog("loadConfig(): Unsupported window style '%s'", style.c_str());
    }

    loadString(config, "window_title", window_title);
    loadBool(config, "show_mouse", show_mouse);
    // Has to come before the force_headless test, or a "headless:false" in the text would undo the
    // force.
    loadBool(config, "headless", headless);
    // A replay shows nothing whatever the file says.
    if (force_headless) headless = true;
    loadString(config, "font_file", font_file);
    loadString(config, "logfile", logfile);
    loadInt(config, "random_seed", random_seed);
    loadBool(config, "networking", networking);
    loadInt(config, "grid_width", grid_width);
    loadInt(config, "grid_height", grid_height);
    loadInt(config, "quadtree_depth", quadtree_depth);
    loadInt(config, "quadtree_threshold", quadtree_threshold);
    std::string limit = match(config, "sprite_file_limit");
    if (!limit.empty()) {
        // Unlike the settings read with loadInt, this one is checked: zero or less is logged and
        // the earlier limit stays.
        if (leadingInt(limit) > 0) {
            sprite_file_limit = leadingInt(limit);
        } else {
            LogManager::getInstance().writeLog("loadConfig(): Unsupported sprite_file_limit '%s'",
                                               limit.c_str());
        }
    }

    std::string backend = match(config, "display_backend");
    // Kept as written: which backends exist is the build's business, checked at start-up.
    if (!backend.empty()) display_backend = backend;
    std::string release = match(config, "key_release_time");
    if (!release.empty()) {
        // A value below 1 is logged and the time in force stays, which is 150 after a reset.
        int value = leadingInt(release);
        // A key must be able to count as held for at least a moment.
        if (value >= 1) {
            key_release_time = value;
        } else {
            LogManager::getInstance().writeLog("loadConfig(): Unsupported key release time '%s'",
                                               release.c_str());
        }
    }
    loadBool(config, "window_stretch", window_stretch);
}

// Logs the settings as they are now, with defaults and setter changes included, not the text they
// were loaded from. A new setting needs its own line here to show up in the log.
void Config::writeConfig() const {
    const char *DASHES = "-----------------------------------";
    LogManager &log = LogManager::getInstance();
    log.writeLog(1, "%s", DASHES);
    log.writeLog(1, "Zelkor configuration:");
    log.writeLog(1, "  Window horizontal pixels: %d", window_horizontal_pixels);
    log.writeLog(1, "  Window vertical pixels: %d", window_vertical_pixels);
    log.writeLog(1, "  Window horizontal characters: %d", window_horizontal_chars);
    log.writeLog(1, "  Window vertical characters: %d", window_vertical_chars);
    // Written as the enum's number, for example 4 for BLUE.
    log.writeLog(1, "  Window background color: %d", static_cast<int>(window_background_color));
    log.writeLog(1, "  Frame time: %d", frame_time);
    // loadConfig stores only 5 or 8, so one comparison tells its two styles apart.
    log.writeLog(1, "  Window style: %s", window_style == 5 ? "default" : "fullscreen");
    log.writeLog(1, "  Window title: %s", window_title.c_str());
    log.writeLog(1, "  Show mouse: %s", show_mouse ? "true" : "false");
    log.writeLog(1, "  Headless: %s", headless ? "true" : "false");
    log.writeLog(1, "  Font file: %s", font_file.c_str());
    log.writeLog(1, "  Log file: %s", logfile.c_str());
    log.writeLog(1, "  Random seed: %d", random_seed);
    log.writeLog(1, "  Networking: %s", networking ? "true" : "false");
    log.writeLog(1, "  Grid width: %d", grid_width);
    log.writeLog(1, "  Grid height: %d", grid_height);
    log.writeLog(1, "  Quadtree threshold: %d", quadtree_threshold);
    log.writeLog(1, "  Quadtree depth: %d", quadtree_depth);
    log.writeLog(1, "  Display backend: %s", display_backend.c_str());
    log.writeLog(1, "  Key release time: %d", key_release_time);
    log.writeLog(1, "  Window stretch: %s", window_stretch ? "true" : "false");
    log.writeLog(1, "%s", DASHES);
}

// The text last stored, which can differ from the settings once a setter has been used.
std::string Config::getConfig() const { return config; }
// Stores the text without reading it, so no setting changes. loadConfig does the reading, and puts
// its own text here first.
void Config::setConfig(std::string new_config) { config = new_config; }

int Config::getWindowHorizontalPixels() const { return window_horizontal_pixels; }
// This setter and those below store what they are given, without the checks loadConfig makes. The
// value lasts until reset, or until a loaded text names the same key.
void Config::setWindowHorizontalPixels(int value) { window_horizontal_pixels = value; }
int Config::getWindowVerticalPixels() const { return window_vertical_pixels; }
void Config::setWindowVerticalPixels(int value) { window_vertical_pixels = value; }
int Config::getWindowHorizontalChars() const { return window_horizontal_chars; }
void Config::setWindowHorizontalChars(int value) { window_horizontal_chars = value; }
int Config::getWindowVerticalChars() const { return window_vertical_chars; }
void Config::setWindowVerticalChars(int value) { window_vertical_chars = value; }
int Config::getWindowStyle() const { return window_style; }
void Config::setWindowStyle(int value) { window_style = value; }
Color Config::getWindowBackgroundColor() const { return window_background_color; }
void Config::setWindowBackgroundColor(Color value) { window_background_color = value; }
int Config::getFrameTime() const { return frame_time; }
void Config::setFrameTime(int value) { frame_time = value; }
float Config::getFontScale() const { return font_scale; }
void Config::setFontScale(float value) { font_scale = value; }
std::string Config::getWindowTitle() const { return window_title; }
void Config::setWindowTitle(std::string value) { window_title = value; }
bool Config::getShowMouse() const { return show_mouse; }
void Config::setShowMouse(bool value) { show_mouse = value; }
bool Config::getHeadless() const { return headless; }
// While the force is on, a false set here lasts only until the next loadConfig that has text.
void Config::setHeadless(bool value) { headless = value; }
// Turning the force on acts at once and also holds through later loads. Turning it off only lifts
// the hold: headless stays as it is until a load, setHeadless or reset changes it.
void Config::forceHeadless(bool value) {
    force_headless = value;
    if (value) headless = true;
}
std::string Config::getFontFile() const { return font_file; }
void Config::setFontFile(std::string value) { font_file = value; }
std::string Config::getLogFile() const { return logfile; }
void Config::setLogFile(std::string value) { logfile = value; }
int Config::getRandomSeed() const { return random_seed; }
void Config::setRandomSeed(int value) { random_seed = value; }
bool Config::getNetworking() const { return networking; }
void Config::setNetworking(bool value) { networking = value; }
int Config::getSpriteFileLimit() const { return sprite_file_limit; }
void Config::setSpriteFileLimit(int value) { sprite_file_limit = value; }
int Config::getQuadtreeThreshold() const { return quadtree_threshold; }
void Config::setQuadtreeThreshold(int value) { quadtree_threshold = value; }
int Config::getQuadtreeDepth() const { return quadtree_depth; }
void Config::setQuadtreeDepth(int value) { quadtree_depth = value; }
int Config::getGridWidth() const { return grid_width; }
void Config::setGridWidth(int value) { grid_width = value; }
int Config::getGridHeight() const { return grid_height; }
void Config::setGridHeight(int value) { grid_height = value; }

std::string Config::getDisplayBackend() const { return display_backend; }
// Any name is accepted here, as it is when loaded from text.
void Config::setDisplayBackend(std::string value) { display_backend = value; }
int Config::getKeyReleaseTime() const { return key_release_time; }
// The lower limit of 1 belongs to loadConfig; a caller of this setter has to keep to it.
void Config::setKeyReleaseTime(int value) { key_release_time = value; }
bool Config::getWindowStretch() const { return window_stretch; }
void Config::setWindowStretch(bool value) { window_stretch = value; }

}  // namespace zk
