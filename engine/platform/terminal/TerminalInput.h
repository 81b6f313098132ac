#pragma once

#include "InputState.h"
#include "TerminalParser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

// Keyboard, text, mouse and size of a terminal, pushed into the input state. Terminals report no
// key releases: this guesses them, as a filter on what the terminal sends. A key counts as down
// from its press until no repeat of it came for the release time, or another key (or the same with
// other modifiers) arrives, and is then released. The same key again within the release time is
// its auto-repeat, and only from then on is the key reported held (KEY_DOWN), so that a tap is one
// press and one release. A release carries no modifiers: which were up by then is not known. Mouse
// positions are cells of the picture, as the window gives them: the terminal's cells less the
// picture's origin.
class TerminalInput : public InputState {
  public:
    // Reads from fd (-1 reads nothing; bytes then come only through feed). A key is released after
    // release_ms milliseconds without a repeat (values below 1 count as 1).
    TerminalInput(int fd, int release_ms);

    // Takes bytes as if read at now_ms (milliseconds on any steady clock). Returns nothing;
    // their events wait for deliver (or the next poll).
    void feed(const std::string &bytes, int64_t now_ms);
    // Ends a sequence left waiting (a lone escape is the Escape key), as at now_ms. A step does this
    // when it reads nothing after a cut sequence.
    void flushPending(int64_t now_ms);
    // Releases a held key whose repeats stopped, then sends what waits and the held state.
    void deliver(int64_t now_ms, const Sink &send);

    // The terminal column and row where the picture's cell (0, 0) is shown; mouse cells are counted
    // from there.
    void setOrigin(int new_left, int new_top);
    // The size of one cell in pixels, for the pixel size of resize events (values below 1 count as 1).
    void setCellPixels(float new_width, float new_height);
    // Takes a terminal size in cells as if read now; a change from the last one sends a resize event.
    // The first size taken is the starting size and sends nothing.
    void takeSize(int cols, int rows);

    // The key the release guess holds down now, or UNDEFINED_KEY.
    Keyboard::Key getHeldKey() const;

  protected:
    // Reads what the terminal sent and its size. Returns -1 when the terminal is gone (end of input
    // or a read error).
    int readDevice() override;
    // Waits for the terminal to send something, a short while at most.
    void waitForDevice() override;
    // While a pause waits, the key that started it is released only when its presses stop coming
    // as a held key's auto-repeat does (within the longest usual repeat delay of each other).
    void startWaiting(Keyboard::Key held_key) override;
    void stopWaiting() override;
    bool canWait() const override;
    // Does what the terminal does with byte when it is one of its signal characters (Ctrl-C, Ctrl-\,
    // Ctrl-Z typed as keys, never inside a paste). Returns whether it was one: the key is then not
    // pressed. This one: none are.
    virtual bool takeSignalCharacter(unsigned char byte);

  private:
    // Reads every byte waiting on fd. Returns -1 when the terminal is gone.
    int readAvailable(std::string &bytes) const;
    void take(const std::vector<TerminalInputItem> &items, int64_t now_ms);
    void expire(int64_t now_ms);
    void takeKey(const TerminalInputItem &item, int64_t now_ms);
    void takeMouse(const TerminalInputItem &item);

    int fd;
    int release_ms;
    // The release time outside waits.
    int step_release_ms;
    TerminalParser parser;
    Keyboard::Key held_key;
    int held_modifiers;
    int64_t held_seen_ms;
    int origin_left;
    int origin_top;
    float cell_width;
    float cell_height;
    int last_cols;
    int last_rows;
    // Whether a wait for a key runs: the held key's presses are then its repeats whatever their
    // modifiers.
    bool waiting;
};

}  // namespace zk
