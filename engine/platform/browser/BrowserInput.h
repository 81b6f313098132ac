#pragma once

#include "InputState.h"

#include <string>

namespace zk {

class BrowserDisplay;

// The keyboard and mouse of the page a BrowserDisplay draws in: pushes what the page reported (keys
// by their engine numbers, typed text as an input method composes it, the pointer in cells through
// the letterbox, buttons, the wheel, resizes, the focus lost) into the input state, which makes the
// same events of them as of the window's.
class BrowserInput : public InputState {
  public:
    // display outlives this.
    explicit BrowserInput(BrowserDisplay &display);

    // The pointer where the page last saw it over the picture.
    bool getPointer(Vector &view_pos) const override;

  protected:
    int readDevice() override;
    // Gives the page its turn while the game waits for a key, so it stays responsive.
    void waitForDevice() override;

  private:
    // One raw event from the page, as zelkor-browser.js hands it over.
    struct PageEvent {
        int type;
        int modifiers;
        double value;
        double x, y;
        double width, height;
        std::string code;
    };
    bool nextEvent(PageEvent &event) const;
    void pushResize(const PageEvent &event);

    BrowserDisplay &display;
};

}  // namespace zk
