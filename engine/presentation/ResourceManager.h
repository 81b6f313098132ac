#pragma once

#include "Frame.h"
#include "Manager.h"
#include "Music.h"
#include "Sound.h"

#include <istream>
#include <memory>
#include <functional>
#include <string>
#include <vector>

namespace zk {

class Sprite;

// Most sprites, sounds and music tracks the resource manager holds.
const int MAX_SPRITES = 1000;
const int MAX_SOUNDS = 100;
const int MAX_MUSICS = 50;

// The sprite-file reader's steps, shared by the resource manager and its tests. Each advances the
// reader's line counter (reset when loadSprite opens a file) for the lines it consumes.

// The next line without its carriage return; "" (with an error line) at the end of the file or
// when the last line has no line break.
std::string getLine(std::istream &file);
// The data lines of section "<name>" ... "</name>"; empty (with an error line) when the opening
// tag is wrong, or an empty line or the end of the file comes before the closing tag.
std::vector<std::string> readData(std::istream &file, std::string section);
// The integer value of the last line that begins with key, removing every such line; -1 if none.
int matchLineInt(std::vector<std::string> &data, const char *key);
// The text value of the last line that begins with key, removing every such line; "" if none.
std::string matchLineStr(std::vector<std::string> &data, const char *key);
// One frame of height rows of width characters followed by "end", taken from the front of data;
// the empty frame (with error lines) when the data does not fit.
Frame readFrame(std::vector<std::string> &data, int width, int height);
// The reader's line counter.
int getLineNumber();
// How many objects in the world (inactive ones too) show p_sprite.
int showingCount(const Sprite *p_sprite);

// Loads the game's sprites, sounds and music once and hands them out by label. Owns all of them.
class ResourceManager : public Manager {
  public:
    static ResourceManager &getInstance();

    // Empties the tables. Returns 0.
    int startUp() override;
    // Deletes every sprite and stops every sound and music track.
    void shutDown() override;

    // Reads a sprite file and keeps the sprite under label. Returns 0, or -1 (with the reason in
    // the log) for any format error, anything but a regular file, or a file above sprite_file_limit
    // bytes; nothing of a rejected file is kept.
    int loadSprite(std::string filename, std::string label);
    // Deletes the first sprite labelled label. Returns 0, or -1 when there is none or an object
    // still shows it (logged; the sprite stays loaded).
    int unloadSprite(std::string label);
    // The first sprite labelled label, or null (with a warning) when there is none.
    Sprite *getSprite(std::string label) const;

    // Loads a sound effect under label. Returns 0, or -1 when the table is full or the file unusable.
    int loadSound(std::string filename, std::string label);
    // Removes the first sound labelled label. Returns 0, or -1 when there is none. Other sounds keep
    // their places, so pointers to them stay valid.
    int unloadSound(std::string label);
    // The first sound labelled label, or null (with a warning).
    Sound *getSound(std::string label);

    // Opens a music track for streaming under a non-empty label, in a new place or, once all
    // MAX_MUSICS are used, in the place of an unloaded track that no longer plays. Returns 0, or -1.
    int loadMusic(std::string filename, std::string label);
    // Hides the first music labelled label (neither stopped nor closed: a track still playing keeps its
    // place; a stopped one's place is taken by a later load). Returns 0, or -1 when none.
    int unloadMusic(std::string label);
    // The first music labelled label, or null (with a warning).
    Music *getMusic(std::string label);

    // Tells how many objects show a sprite, so that one still shown is never unloaded under them. The
    // world manager gives it while it runs; without it every sprite counts as unused.
    void setShownBy(std::function<int(const Sprite *)> counter);

  private:
    ResourceManager();
    ~ResourceManager() override;
    ResourceManager(const ResourceManager &) = delete;
    ResourceManager &operator=(const ResourceManager &) = delete;

    std::unique_ptr<Sprite> readSprite(std::istream &file);
    // The level-15 trace of every row of every frame.
    void traceFrames(const Sprite *p_sprite) const;

    std::unique_ptr<Sprite> sprite[MAX_SPRITES];
    int sprite_count;
    // Largest sprite file read, copied from the configuration at start-up.
    int sprite_file_limit;
    Sound sound[MAX_SOUNDS];
    bool sound_used[MAX_SOUNDS];
    int sound_count;
    Music music[MAX_MUSICS];
    int music_count;
    std::function<int(const Sprite *)> shown_by;
};

}  // namespace zk
