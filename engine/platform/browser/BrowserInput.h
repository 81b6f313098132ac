#pragma once

#include "InputSource.h"

#include <set>

namespace zk {

class BrowserDisplay;

// The keyboard and mouse of the page a BrowserDisplay draws in, as the window gives them: presses
// marked as repeats while the key is down, releases, typed text (whatever an input method composes),
// the pointer in cells through the letterbox, buttons, the wheel and resizes. A page that loses the
// focus releases the keys and buttons held.
class BrowserInput : public InputSource {
  public:
    // display outlives this.
    explicit BrowserInput(BrowserDisplay &display);

    int poll(const Sink &send) override;
    bool getPointer(Vector &view_pos) const override;
    int waitForKey(const std::function<bool()> &give_up, int held_key) override;
    void forgetKeysDown() override;

  private:
    // One raw event from the page, as zelkor-browser.js hands it over.
    struct RawEvent {
        int type;
        int modifiers;
        double value;
        double x, y;
        double width, height;
        std::string code;
    };
    bool nextEvent(RawEvent &raw) const;
    void sendEvent(const RawEvent &raw, const Sink &send);
    void sendKey(const RawEvent &raw, const Sink &send);
    void sendMouse(const RawEvent &raw, const Sink &send);
    void sendResize(const RawEvent &raw, const Sink &send) const;
    void sendHeld(const Sink &send) const;
    int modifiersDown() const;

    BrowserDisplay &display;
    std::set<int> keys_down;
    // Buttons down, as a mask of 1 << Mouse::Button.
    int buttons_down;
    int mouse_modifiers;
};

}  // namespace zk
