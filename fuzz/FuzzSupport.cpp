/*
 * Rebuilds in plain code what the engine should make of a configuration text, and aborts on the
 * first difference. A fuzz target resets Config, loads a text into it and passes the same text to
 * checkConfig(), which parses it once with referenceMatch() and then looks up each setting in the
 * table left behind. That table is shared by all calls, so a lookup depends on the last text
 * parsed. For a file, referenceConfigText() first turns the bytes into the text to compare.
 */
#include "FuzzSupport.h"

#include "Config.h"
#include "LogManager.h"

#include <cerrno>   // errno, ERANGE
#include <cctype>   // std::isxdigit
#include <climits>  // INT_MAX, INT_MIN
#include <cstdio>
#include <cstdlib>  // std::abort, std::strtoll, setenv
#include <vector>

namespace zkfuzz {

namespace {

// Pairs in the order of the text, duplicates included. It lives on between calls, until
// referenceMatch() gets another text that is not empty.
std::vector<std::pair<std::string, std::string>> table;

// Every maximal run of characters other than sep, in order.
std::vector<std::string> pieces(const std::string &text, char sep) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (c == sep) {
            // Empty runs are dropped, so "a,,b" gives two pieces; the last run has no separator
            // after it and is added behind the loop.
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// Written out rather than using std::isspace, which depends on the locale and must not be given a
// negative char.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Every "%" with two hex digits after it as the byte they name.
std::string percentDecoded(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // The decoded byte is not looked at again: "%2541" becomes "%41", not "A". A "%"
            // without two hex digits after it stays as it is.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void quietLog(int log_level) {
    // Set before startUp(). When the log manager is already running, it is not started again.
    setenv("ZELKOR_LOG", "/dev/null", 1);
    zk::LogManager &log = zk::LogManager::getInstance();
    if (!log.isStarted() && log.startUp() != 0) check(false, "log manager did not start");
    log.setLogLevel(log_level);
}

void check(bool ok, const char *what, const std::string &detail) {
    if (ok) return;
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s %s\n", what, detail.c_str());
    // Raises SIGABRT, which libFuzzer reports as a crash, saving the input that caused it.
    std::abort();
}

std::string referenceMatch(const std::string &str, const std::string &find) {
    if (!str.empty()) {
        std::string text;
        for (char c : str)
            if (!isBlank(c)) text += c;
        // A text of blanks alone gets here too and leaves the table empty, while an empty str
        // skips the block and keeps the old pairs.
        table.clear();
        for (const std::string &item : pieces(text, ',')) {
            std::vector<std::string> parts = pieces(item, ':');
            // An item made only of colons ends the parsing: "a:1,:,b:2" keeps a and drops b.
            if (parts.empty()) break;
            // Decoding comes after the splitting, so "%2C" and "%3A" can put a comma or a colon
            // inside a value. Parts after the second are ignored, and a key alone gets an empty
            // value.
            table.emplace_back(percentDecoded(parts[0]), percentDecoded(parts.size() > 1 ? parts[1] : ""));
        }
    }
    for (const auto &pair : table)
        if (pair.first == find) return pair.second;
    return "";
}

// For example "a:1\r\n#x\nb:2" becomes "a:1,b:2,".
std::string referenceConfigText(const std::string &file_bytes) {
    std::string text;
    size_t start = 0;
    while (start < file_bytes.size()) {
        size_t end = file_bytes.find('\n', start);
        if (end == std::string::npos) end = file_bytes.size();
        std::string line = file_bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a "#" in the very first column makes a comment; a line that starts with a blank is
        // kept.
        if (!line.empty() && line[0] != '#') {
            text += line;
            // A line whose last non-blank character is not a comma gets one.
            size_t last = line.size();
            while (last > 0 && isBlank(line[last - 1])) last--;
            // For a line of blanks last is 0, so it is kept but gets no comma.
            if (last > 0 && line[last - 1] != ',') text += ',';
        }
        start = end + 1;
    }
    return text;
}

int referenceInt(const std::string &value, int kept) {
    if (value.empty()) return kept;
    // Only a sign and digits count; strtoll would also skip blanks, which the matcher removed anyway.
    size_t digits = (value[0] == '+' || value[0] == '-') ? 1 : 0;
    // A lone sign, two signs or a leading letter all give 0, not the kept value.
    if (digits >= value.size() || value[digits] < '0' || value[digits] > '9') return 0;
    errno = 0;
    // Stops at the first character that is not a digit, so "12ab" gives 12. Numbers too big for
    // long long come back as its limits, which the next two lines clamp to int.
    long long number = std::strtoll(value.c_str(), nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

void checkConfig(const std::string &text) {
    const zk::Config &c = zk::Config::getInstance();
    // An empty text leaves every setting alone, whatever table the matcher held before.
    referenceMatch(text.empty() ? std::string(" ") : text, "");
    // The empty first argument makes this a pure lookup in the table filled just above.
    auto value = [](const char *key) { return referenceMatch("", key); };
    auto wantInt = [&](const char *key, int got, int kept) {
        check(got == referenceInt(value(key), kept), key, value(key) + " gave " + std::to_string(got));
    };
    auto wantBool = [&](const char *key, bool got) {
        std::string v = value(key);
        // Only the exact word "true" turns a setting on; "True" or "1" count as false.
        check(got == (v.empty() ? false : v == "true"), key, v);
    };
    auto wantString = [&](const char *key, const std::string &got, const char *kept) {
        std::string v = value(key);
        check(got == (v.empty() ? std::string(kept) : v), key, v);
    };
    // The last argument is the default, repeated here by hand: a default changed in Config must be
    // changed here as well, or inputs without that key fail.
    wantInt("frame_time", c.getFrameTime(), 33);
    wantInt("window_horizontal_pixels", c.getWindowHorizontalPixels(), 1024);
    wantInt("window_vertical_pixels", c.getWindowVerticalPixels(), 768);
    wantInt("window_horizontal_chars", c.getWindowHorizontalChars(), 80);
    wantInt("window_vertical_chars", c.getWindowVerticalChars(), 24);
    wantInt("random_seed", c.getRandomSeed(), 0);
    wantInt("grid_width", c.getGridWidth(), 20);
    wantInt("grid_height", c.getGridHeight(), 8);
    wantInt("quadtree_depth", c.getQuadtreeDepth(), 10);
    wantInt("quadtree_threshold", c.getQuadtreeThreshold(), 1);
    wantBool("show_mouse", c.getShowMouse());
    wantBool("headless", c.getHeadless());
    wantBool("networking", c.getNetworking());
    wantString("window_title", c.getWindowTitle(), "Zelkor");
    wantString("font_file", c.getFontFile(), "zk-font.ttf");
    wantString("logfile", c.getLogFile(), "zelkor.log");

    const char *colours[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
    // The position in the list must equal the number of the engine's colour. An unknown or missing
    // name leaves 0, black.
    int want_colour = 0;
    for (int i = 0; i < 8; i++)
        if (value("window_background_color") == colours[i]) want_colour = i;
    check(static_cast<int>(c.getWindowBackgroundColor()) == want_colour, "window_background_color",
          value("window_background_color"));
    std::string style = value("window_style");
    check(c.getWindowStyle() == (style == "fullscreen" ? 8 : 5), "window_style", style);
}

}  // namespace zkfuzz
