#pragma once

#include "DisplayGeometry.h"
#include "TerminalInput.h"

namespace zk {

class TerminalDisplay;

// The keyboard and mouse of the terminal a TerminalScreen draws in: mouse cells are counted from
// where the display shows the picture's corner.
class TerminalKeyboard : public TerminalInput {
  public:
    // Reads fd; display (which outlives this) tells where the picture stands.
    TerminalKeyboard(int fd, int release_ms, const TerminalDisplay &display, const DisplayGeometry &grid);

  protected:
    int readDevice() override;
    // The terminal's signal characters typed as keys send their signals, as the terminal did.
    bool takeSignalCharacter(unsigned char byte) override;

  private:
    const TerminalDisplay &display;
};

}  // namespace zk
