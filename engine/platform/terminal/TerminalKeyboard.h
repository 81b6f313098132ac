#pragma once

#include "DisplayGeometry.h"
#include "InputSource.h"
#include "TerminalInput.h"

namespace zk {

class TerminalDisplay;

// The keyboard and mouse of the terminal a TerminalScreen draws in: mouse cells are counted from
// where the display shows the picture's corner.
class TerminalKeyboard : public InputSource {
  public:
    // Reads fd; display (which outlives this) tells where the picture stands.
    TerminalKeyboard(int fd, int release_ms, const TerminalDisplay &display, const DisplayGeometry &grid);

    int poll(const Sink &send) override;
    bool getPointer(Vector &view_pos) const override;
    int waitForKey(const std::function<bool()> &give_up, int held_key) override;
    TerminalInput *getTerminal() override;

  private:
    TerminalInput input;
    const TerminalDisplay &display;
};

}  // namespace zk
