/*
 * Loads sprites, sounds and music from files and finds them again by label. A sprite file is read
 * whole into memory, then parsed section by section: HEADER, BODY, FOOTER. Header and footer keys
 * are taken out of their lines as they are matched, so whatever remains is unused, while body rows
 * are walked with an index. The parsing helpers share one line counter for the whole file, reset
 * before each sprite, and each of them must advance it correctly for later error messages to name
 * the right line. Sprites sit packed in their table, whereas sounds and music keep their places.
 */
#include "ResourceManager.h"

#include "Config.h"
#include "LogManager.h"
#include "ReadableFile.h"
#include "Sprite.h"
#include "Utf8.h"
#include "Utility.h"

#include <memory>
#include <sstream>
#include <utility>  // std::move

namespace zk {

namespace {

// The line of the sprite file being read, cited by every error message.
int line_number = 0;

// The index of a word is cast to Color in readSprite, so the order here must follow Color's
// values: "green" gives 2.
const char *COLOR_WORDS[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};

// The value of a line that begins with key: everything after the key and one separator character.
// False when the line does not belong to key, or holds the key and nothing after it.
bool valueOf(const std::string &line, const char *key, std::string &value) {
    std::string k(key);
    // For key "width" and line "width 12", the size 8 exceeds 5 and substr(6) gives "12". The
    // separator itself is not looked at, so "width:12" reads the same. A line of just "width "
    // belongs to the key too, with an empty value.
    if (line.compare(0, k.size(), k) != 0 || line.size() <= k.size()) return false;
    value = line.substr(k.size() + 1);
    return true;
}

// Takes every line that belongs to key out of data; returns the last one's value.
bool takeLines(std::vector<std::string> &data, const char *key, const char *warner, std::string &value) {
    bool found = false;
    // One pass that keeps the other lines in order: erasing each match would cost the whole
    // section every time.
    size_t kept = 0;
    for (size_t i = 0; i < data.size(); i++) {
        std::string line_value;
        if (!valueOf(data[i], key, line_value)) {
            // The test avoids moving a string onto itself, which could lose its text. With lines
            // a, K, b and K matching, b moves from index 2 to 1 and the resize below leaves two
            // lines.
            if (kept != i) data[kept] = std::move(data[i]);
            kept++;
            continue;
        }
        if (found) {
            LogManager::getInstance().writeLog(1, "%s(): Warning! '%s' matches multiple lines.", warner,
                                               data[i].c_str());
        }
        found = true;
        value = line_value;
        // Counts each matched line, duplicates included. Together with reportUnused, which counts
        // the leftovers, this makes the counter cover the whole section.
        line_number++;
    }
    data.resize(kept);
    return found;
}

// readFrame's work on the lines from data[next] on, moving next past the lines it uses instead of
// erasing them, so that a whole body is read in time linear in its length.
Frame readFrameAt(const std::vector<std::string> &data, size_t &next, int width, int height) {
    // Failure is reported by returning an empty Frame. That is unambiguous for readSprite, which
    // insists on a positive width and height, so a frame it reads successfully holds at least one
    // character. On failure next stays at the line that could not be used.
    LogManager &log = LogManager::getInstance();
    std::u32string frame_codes;
    for (int row = 0; row < height; row++) {
        // A body that ends inside a frame has no more frame data.
        if (next >= data.size()) {
            // Nothing was read for this row, so the counter still names the previous line; the
            // missing one is the next.
            log.writeLog("\tError! Line %d: No more frame data.", line_number + 1);
            return Frame();
        }
        const std::string &line = data[next];
        line_number++;
        bool valid = true;
        std::u32string codes = decodeUtf8(line, &valid);
        if (!valid) {
            log.writeLog("\tError! Line %d: Not valid UTF-8.", line_number);
            return Frame();
        }
        // A row is as wide as the characters it holds, whatever their bytes.
        if (static_cast<long long>(codes.size()) != width) {
            log.writeLog("\tError! Line %d: Line length is %d (frame width is %d).", line_number,
                         static_cast<int>(codes.size()), width);
            log.writeLog("\tLine %d: '%s'", line_number, line.c_str());
            return Frame();
        }
        frame_codes += codes;
        next++;
    }
    if (next >= data.size()) {
        log.writeLog("\tError! Line %d: No more frame data.", line_number + 1);
        return Frame();
    }
    const std::string &line = data[next];
    // Every frame is closed by a line "end" of its own. With a height of 3, a frame therefore
    // takes four body lines.
    line_number++;
    if (line != "end") {
        log.writeLog("\tError! Line %d: Expected '%s'.", line_number, "end");
        log.writeLog("\tLine %d: '%s'", line_number, line.c_str());
        return Frame();
    }
    next++;
    return Frame(width, height, std::move(frame_codes));
}

void reportUnused(std::vector<std::string> &data, const char *section) {
    if (data.empty()) return;
    LogManager &log = LogManager::getInstance();
    log.writeLog(1, "ResourceManager::loadSprite(): Warning! Unused %s lines:", section);
    for (const std::string &line : data) log.writeLog(1, "\t'%s'", line.c_str());
    // Unused lines are only warned about, but they still have to be counted, or every line number
    // after this section would be too low.
    line_number += static_cast<int>(data.size());
}

}  // namespace

std::string getLine(std::istream &file) {
    std::string line;
    std::getline(file, line);
    // The stream stops being good as soon as reading touches the end of the file, even if some
    // text was read. A last line therefore counts only when a line break follows it.
    if (!file.good()) {
        LogManager::getInstance().writeLog("getLine(): Error! Unexpected end of file.");
        return "";
    }
    // Files with Windows line ends leave a '\r' here. Kept, it would make the tags and "end"
    // compare unequal and every frame row one character too wide.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Returns the lines between the opening and closing tag. An empty result means failure, and a
// section with nothing in it gives the same result; readSprite gives up in both cases.
std::vector<std::string> readData(std::istream &file, std::string section) {
    LogManager &log = LogManager::getInstance();
    std::string begin = "<" + section + ">";
    std::string end = "</" + section + ">";
    std::string line = getLine(file);
    line_number++;
    if (line != begin) {
        log.writeLog("readData(): Error line %d! Expected '%s', have '%s'.", line_number, begin.c_str(),
                     line.c_str());
        return {};
    }
    std::vector<std::string> data;
    // A section may not hold an empty line, so the end of the file (read as "") ends it too.
    for (line = getLine(file); !line.empty() && line != end; line = getLine(file)) data.push_back(line);
    if (line.empty()) {
        log.writeLog("readData(): Error! Never encountered '%s'.", end.c_str());
        return {};
    }
    // Only the two tags are counted here. The lines between them are counted when takeLines,
    // readFrameAt or reportUnused uses them up.
    line_number++;
    return data;
}

// Returns -1 for a missing key, so a value that itself reads as -1 cannot be told from one that is
// absent. The matched lines are removed from data either way.
int matchLineInt(std::vector<std::string> &data, const char *key) {
    std::string value;
    if (!takeLines(data, key, "matchLineInt", value)) return -1;
    return leadingInt(value);
}

// An empty string stands both for a missing key and for a key with an empty value.
std::string matchLineStr(std::vector<std::string> &data, const char *key) {
    std::string value;
    if (!takeLines(data, key, "matchLineStr", value)) return "";
    return value;
}

Frame readFrame(std::vector<std::string> &data, int width, int height) {
    size_t next = 0;
    Frame frame = readFrameAt(data, next, width, height);
    // Drops the used lines in a single erase. After a failure these are the rows read before the
    // bad line, which itself stays at the front of data.
    data.erase(data.begin(), data.begin() + static_cast<long>(next));
    return frame;
}

int getLineNumber() { return line_number; }

ResourceManager::ResourceManager()
    : sprite(),
      sprite_count(0),
      sprite_file_limit(DEFAULT_SPRITE_FILE_LIMIT),
      sound_used(),
      sound_count(0),
      music_count(0) {
    setType("ResourceManager");
}

ResourceManager::~ResourceManager() {
    for (int i = 0; i < sprite_count; i++) sprite[i].reset();
}

ResourceManager &ResourceManager::getInstance() {
    static ResourceManager resource_manager;
    return resource_manager;
}

int ResourceManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("ResourceManager::startUp(): Already started.");
        return 0;
    }
    // shutDown leaves the sound flags and counts as they are, so this is where a restart gets
    // empty tables. Old music labels need no clearing: searches stop at music_count.
    sprite_count = 0;
    sprite_file_limit = Config::getInstance().getSpriteFileLimit();
    sound_count = 0;
    for (bool &used : sound_used) used = false;
    music_count = 0;
    Manager::startUp();
    log.writeLog(5, "ResourceManager::startUp(): successfully started.");
    return 0;
}

void ResourceManager::shutDown() {
    for (int i = 0; i < sprite_count; i++) {
        sprite[i].reset();
    }
    sprite_count = 0;
    for (int i = 0; i < MAX_SOUNDS; i++) {
        if (sound_used[i]) sound[i].stop();
    }
    // Covers unloaded tracks as well: they lose their label but stay below music_count, so one
    // that is still playing is stopped here.
    for (int i = 0; i < music_count; i++) music[i].stop();
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "ResourceManager::shutDown(): successfully stopped.");
}

int ResourceManager::loadSprite(std::string filename, std::string label) {
    LogManager &log = LogManager::getInstance();
    if (!isStarted()) {
        log.writeLog("%s not started!", getType().c_str());
        return -1;
    }
    // Stays null until a file has been parsed completely, so every failure below ends in the one
    // "not loaded" message and the -1 return.
    std::unique_ptr<Sprite> p_sprite;
    if (sprite_count == MAX_SPRITES) {
        log.writeLog("ResourceManager::loadSprite(): Error! Cannot add more Sprites (max is %d).",
                     MAX_SPRITES);
    } else {
        log.writeLog("ResourceManager::loadSprite(): Loading sprite '%s'.", filename.c_str());
        // Every line of a sprite file is held while it is read: an enormous file would take many
        // times its size in memory.
        ReadableFile file;
        std::string text;
        if (file.open(filename, sprite_file_limit) != 0 || file.readAll(text) != 0) {
            if (file.getStatus() == ReadableFile::NOT_OPENED) {
                log.writeLog("ResourceManager::loadSprite(): Error! Cannot open file '%s'.",
                             filename.c_str());
            } else if (file.getStatus() == ReadableFile::TOO_LARGE && file.getSize() > sprite_file_limit) {
                // Both numbers are cited only when the reported size really exceeds the limit;
                // otherwise the general problem text below is used.
                log.writeLog(
                    "ResourceManager::loadSprite(): Error! File '%s' is %lld bytes; the limit is %d "
                    "(sprite_file_limit).",
                    filename.c_str(), file.getSize(), sprite_file_limit);
            } else {
                log.writeLog("ResourceManager::loadSprite(): Error! File '%s' is %s.", filename.c_str(),
                             file.getProblem().c_str());
            }
        } else {
            log.writeLog(1, "ResourceManager::loadSprite(): Opened file '%s'.", filename.c_str());
            line_number = 0;
            std::istringstream lines(text);
            p_sprite = readSprite(lines);
        }
    }
    if (!p_sprite) {
        log.writeLog("ResourceManager::loadSprite(): Sprite '%s' not loaded.", label.c_str());
        return -1;
    }

    // Set before the trace, which prints the label.
    p_sprite->setLabel(label);
    // Formatting every row costs a copy of each frame: only when the trace is shown.
    if (log.getLogLevel() >= 15) traceFrames(p_sprite.get());
    // The table and its count change only here, after everything has succeeded, so a failed load
    // leaves the loaded sprites untouched.
    sprite[sprite_count++] = std::move(p_sprite);
    log.writeLog("ResourceManager::loadSprite(): Sprite '%s' loaded.", label.c_str());
    return 0;
}

void ResourceManager::traceFrames(const Sprite *p_sprite) const {
    LogManager &log = LogManager::getInstance();
    log.writeLog(15, "Sprite '%s' frames:", p_sprite->getLabel().c_str());
    for (int f = 0; f < p_sprite->getFrameCount(); f++) {
        log.writeLog(15, "Frame %d:", f + 1);
        Frame frame = p_sprite->getFrame(f);
        const std::u32string &codes = frame.getCodes();
        for (int row = 0; row < frame.getHeight(); row++) {
            // A row is width code points, whatever their UTF-8 length.
            std::string text;
            // With a width of 4, row 2 covers codes 8 to 11. The loop also checks the end of
            // codes, because a Frame stores its size without comparing it to its contents.
            size_t first = static_cast<size_t>(row) * frame.getWidth();
            for (size_t i = first; i < first + frame.getWidth() && i < codes.size(); i++)
                appendUtf8(text, codes[i]);
            log.writeLog(15, "\t%s", text.c_str());
        }
    }
}

// Returns null on any error, having logged it; a sprite that is only partly filled is freed by its
// unique_ptr on the way out. The sections are read straight from the stream, so they must come in
// the order read here.
std::unique_ptr<Sprite> ResourceManager::readSprite(std::istream &file) {
    LogManager &log = LogManager::getInstance();

    // Header
    std::vector<std::string> header = readData(file, "HEADER");
    if (header.empty()) return nullptr;
    // The header's lines as the file has them, so that an error can name its line: the file's first
    // line is the opening tag.
    const std::vector<std::string> header_lines = header;
    auto transparencyLine = [](const std::vector<std::string> &lines) {
        int found = 0;
        std::string value;
        for (size_t i = 0; i < lines.size(); i++) {
            if (valueOf(lines[i], "transparency", value)) found = static_cast<int>(i) + 2;
        }
        return found;
    };
    // The order matters: size[0], size[1] and size[2] are taken below as frames, width and height.
    const char *REQUIRED[] = {"frames", "width", "height"};
    int size[3];
    for (int i = 0; i < 3; i++) {
        size[i] = matchLineInt(header, REQUIRED[i]);
        if (size[i] == -1) {
            log.writeLog("ResourceManager::loadSprite(): Error! Missing '%s' in header.", REQUIRED[i]);
            return nullptr;
        }
    }
    // Sizes of zero or less would make frames that can never be read (or drawn).
    for (int i = 0; i < 3; i++) {
        if (size[i] <= 0) {
            log.writeLog("ResourceManager::loadSprite(): Error! '%s' must be positive, not %d.", REQUIRED[i],
                         size[i]);
            return nullptr;
        }
    }
    int frames = size[0], width = size[1], height = size[2];
    std::string color = matchLineStr(header, "color");
    if (color.empty()) {
        log.writeLog(5, "ResourceManager::loadSprite(): Warning! No '%s' in header.", "color");
        color = "default";
    }
    std::string transparency_value = matchLineStr(header, "transparency");
    // 0 stands for no transparency, the value for which Frame::draw skips no cell.
    char32_t transparency = 0;
    if (transparency_value.empty()) {
        log.writeLog(5, "ResourceManager::loadSprite(): Warning! No '%s' in header.", "transparency");
    } else {
        size_t pos = 0;
        bool valid = true;
        // Only the first character of the value is used: "#x" makes '#' transparent, and what
        // follows is ignored.
        transparency = nextUtf8(transparency_value, pos, &valid);
        if (!valid) {
            log.writeLog(
                "ResourceManager::loadSprite(): Error! Line %d: transparency '%s' is not valid UTF-8.",
                transparencyLine(header_lines), transparency_value.c_str());
            return nullptr;
        }
    }
    int slowdown = matchLineInt(header, "slowdown");
    if (slowdown == -1) {
        log.writeLog(5, "ResourceManager::loadSprite(): Warning! No '%s' in header.", "slowdown");
        slowdown = 0;
    }
    // Has to come after the last header key is matched, or lines still wanted would be reported,
    // and before the body is read, so that the counter includes the whole header.
    reportUnused(header, "HEADER");

    log.writeLog(5, "\t      Frames: %d", frames);
    log.writeLog(5, "\t       Width: %d", width);
    log.writeLog(5, "\t      Height: %d", height);
    log.writeLog(5, "\t    Slowdown: %d", slowdown);
    if (transparency) {
        log.writeLog(5, "\tTransparency: %s", utf8Of(transparency).c_str());
    } else {
        log.writeLog(5, "\tTransparency: (none)");
    }
    log.writeLog(5, "\t       Color: %s", color.c_str());

    // Body
    std::vector<std::string> body = readData(file, "BODY");
    if (body.empty()) return nullptr;

    // The frame table is allocated from the header's count: every frame takes at least two body
    // lines, so a count beyond the body's length can only be a broken or hostile file.
    if (frames > static_cast<int>(body.size())) {
        log.writeLog(
            "ResourceManager::loadSprite(): Error! Header asks for %d frames but the BODY has only %d lines.",
            frames, static_cast<int>(body.size()));
        return nullptr;
    }

    auto p_sprite = std::make_unique<Sprite>(frames);
    p_sprite->setWidth(width);
    p_sprite->setHeight(height);
    p_sprite->setSlowdown(slowdown);
    p_sprite->setTransparency(transparency);

    // Stays -1 for an unknown word. The comparison is exact, so "Red" is refused while "red" is
    // accepted.
    int color_value = -1;
    for (int c = 0; c < 8; c++) {
        if (color == COLOR_WORDS[c]) color_value = c;
    }
    if (color == "default") color_value = WHITE;
    if (color_value == -1) {
        log.writeLog("ResourceManager::loadSprite(): Error! Unrecognized color '%s'.", color.c_str());
        log.writeLog("  Valid colors are: black, red, green, yellow,");
        log.writeLog("                    blue, magenta, cyan and white.");
        return nullptr;
    }
    p_sprite->setColor(static_cast<Color>(color_value));

    // Frame rows are counted from the body's opening tag.
    line_number--;
    size_t next = 0;
    for (int f = 0; f < frames; f++) {
        Frame frame = readFrameAt(body, next, width, height);
        // readFrameAt has already logged the exact cause and line; this only adds that the sprite
        // is given up.
        if (frame.getCodes().empty()) {
            log.writeLog("ResourceManager::loadSprite(): Error! No frame data to add.");
            return nullptr;
        }
        if (p_sprite->addFrame(frame) == -1) {
            log.writeLog("ResourceManager::loadSprite(): Error! Cannot add Frame.");
            log.writeLog("\tFramecount is %d, max is %d", p_sprite->getFrameCount() + 1, frames);
            return nullptr;
        }
    }
    line_number++;
    // Unlike unused header lines, leftover body lines fail the load: they show that the header's
    // frame count does not agree with the body.
    if (next < body.size()) {
        log.writeLog(1, "ResourceManager::loadSprite(): Error! Extra BODY:");
        for (size_t i = next; i < body.size(); i++)
            log.writeLog("\tline %d: %s", line_number++, body[i].c_str());
        return nullptr;
    }

    // Footer
    std::vector<std::string> footer = readData(file, "FOOTER");
    if (footer.empty()) {
        return nullptr;
    }
    // The key must be present with a value, but the value is not compared with anything.
    if (matchLineStr(footer, "version").empty()) {
        log.writeLog("ResourceManager::loadSprite(): Error! Missing '%s' in FOOTER (line %d).", "version",
                     line_number);
        return nullptr;
    }
    reportUnused(footer, "FOOTER");
    return p_sprite;
}

int ResourceManager::unloadSprite(std::string label) {
    for (int i = 0; i < sprite_count; i++) {
        if (sprite[i]->getLabel() != label) continue;
        // Objects hold plain pointers to their sprite: deleting it under them would leave each one
        // drawing freed memory.
        int shown_by = this->shown_by ? this->shown_by(sprite[i].get()) : 0;
        // With no counter set, the count is 0 and the sprite is unloaded without a check.
        if (shown_by > 0) {
            LogManager::getInstance().writeLog(
                "ResourceManager::unloadSprite(): Error! Sprite '%s' is shown by %d object(s); not unloaded.",
                label.c_str(), shown_by);
            return -1;
        }
        // Closes the gap so that the table stays packed and in load order. Removing index 1 of
        // four moves 2 to 1 and 3 to 2, then clears slot 3. Only the owning pointers move, so
        // pointers to the other sprites stay valid.
        for (int j = i; j < sprite_count - 1; j++) sprite[j] = std::move(sprite[j + 1]);
        sprite[--sprite_count].reset();
        return 0;
    }
    return -1;
}

Sprite *ResourceManager::getSprite(std::string label) const {
    LogManager &log = LogManager::getInstance();
    log.writeLog(5, "ResourceManager::getSprite(): Looking for sprite '%s'.", label.c_str());
    // Searches in load order, so of two sprites with the same label the earlier one is found.
    for (int i = 0; i < sprite_count; i++) {
        if (sprite[i]->getLabel() == label) return sprite[i].get();
    }
    log.writeLog("ResourceManager::getSprite(): Warning! Sprite '%s' not found.", label.c_str());
    return nullptr;
}

int ResourceManager::loadSound(std::string filename, std::string label) {
    LogManager &log = LogManager::getInstance();
    if (!isStarted()) {
        log.writeLog("%s not started!", getType().c_str());
        return -1;
    }
    // sound_count equals the number of used slots. Passing this check therefore guarantees a free
    // slot, which is what keeps the search below inside the table.
    if (sound_count == MAX_SOUNDS) {
        log.writeLog("ResourceManager::loadSound(): Error! Unable to add more sounds (max is %d).",
                     MAX_SOUNDS);
        return -1;
    }
    // Slots never move (a Sound pointer handed out names its sound until that is unloaded): take
    // the first free one.
    int slot = 0;
    while (sound_used[slot]) slot++;
    // The slot is marked used and counted only after this succeeds, so a failed load leaves it
    // free for the next one.
    if (sound[slot].loadSound(filename) == -1) {
        log.writeLog("ResourceManager::loadSound(): Error! Cannot load sound from file '%s'.",
                     filename.c_str());
        return -1;
    }
    sound[slot].setLabel(label);
    sound_used[slot] = true;
    log.writeLog(1, "ResourceManager::loadSound(): Sound '%s' successfully loaded.", label.c_str());
    sound_count++;
    return 0;
}

int ResourceManager::unloadSound(std::string label) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    // Goes through the whole table, not just sound_count entries, because unloading leaves holes:
    // with slots 0 and 2 used the count is 2, and slot 2 would be missed.
    for (int i = 0; i < MAX_SOUNDS; i++) {
        if (!sound_used[i] || sound[i].getLabel() != label) continue;
        sound[i] = Sound();
        sound_used[i] = false;
        sound_count--;
        return 0;
    }
    return -1;
}

Sound *ResourceManager::getSound(std::string label) {
    LogManager &log = LogManager::getInstance();
    log.writeLog(5, "ResourceManager::getSound(): Looking for sound '%s'.", label.c_str());
    for (int i = 0; i < MAX_SOUNDS; i++) {
        if (sound_used[i] && sound[i].getLabel() == label) return &sound[i];
    }
    log.writeLog("ResourceManager::getSound(): Warning! Sound '%s' not found.", label.c_str());
    return nullptr;
}

int ResourceManager::loadMusic(std::string filename, std::string label) {
    LogManager &log = LogManager::getInstance();
    if (!isStarted()) {
        log.writeLog("%s not started!", getType().c_str());
        return -1;
    }
    // A place whose music was unloaded and no longer plays is free again; one that still plays keeps
    // it, so that a track unloaded while heard is never cut off by another load.
    int place = music_count;
    // A new place is preferred while there is one. Only when the table is full are the old ones
    // searched, and the loop ends as soon as place becomes a valid index.
    if (place == MAX_MUSICS) {
        for (int i = 0; i < music_count && place == MAX_MUSICS; i++) {
            if (music[i].getLabel().empty() && !music[i].isPlaying()) place = i;
        }
    }
    if (place == MAX_MUSICS) {
        log.writeLog("ResourceManager::loadMusic(): Error! Unable to add more musics (max is %d).",
                     MAX_MUSICS);
        return -1;
    }
    // An empty label marks an unloaded place, so a track stored under one could be neither found
    // nor unloaded.
    if (label.empty()) {
        log.writeLog("ResourceManager::loadMusic(): Error! Must provide label for music.");
        return -1;
    }
    // On failure a new place is not yet counted and a reused one still has its empty label, so
    // neither can be found by getMusic.
    if (music[place].loadMusic(filename) == -1) {
        log.writeLog("ResourceManager::loadmusic(): Error! Cannot load music from file '%s'.",
                     filename.c_str());
        return -1;
    }
    music[place].setLabel(label);
    log.writeLog(1, "ResourceManager::loadMusic(): Music '%s' successfully loaded.", label.c_str());
    // A reused place is already below music_count; counting it again would push the count past the
    // table.
    if (place == music_count) music_count++;
    return 0;
}

int ResourceManager::unloadMusic(std::string label) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    // An empty label would find a hidden place again.
    if (label.empty()) return -1;
    for (int i = 0; i < music_count; i++) {
        if (music[i].getLabel() != label) continue;
        // Clearing the label is all that unloading does: the track is not stopped, and the place
        // becomes a candidate for loadMusic.
        music[i].setLabel("");
        return 0;
    }
    return -1;
}

Music *ResourceManager::getMusic(std::string label) {
    LogManager &log = LogManager::getInstance();
    log.writeLog(5, "ResourceManager::getMusic(): Looking for music '%s'.", label.c_str());
    for (int i = 0; i < music_count; i++) {
        // The test for an empty label keeps a search for "" from returning an unloaded place.
        if (!label.empty() && music[i].getLabel() == label) return &music[i];
    }
    log.writeLog("ResourceManager::getMusic(): Warning! Music '%s' not found.", label.c_str());
    return nullptr;
}

// The counter is given a sprite and returns how many objects show it; a result above 0 makes
// unloadSprite refuse. A later call replaces the earlier counter, and an empty function turns the
// check off.
void ResourceManager::setShownBy(std::function<int(const Sprite *)> counter) {
    shown_by = std::move(counter);
}

}  // namespace zk
