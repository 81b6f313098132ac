#pragma once

#include "DisplayBackend.h"

namespace zk {

class TerminalDisplay;
class TerminalSession;

// Frames shown in the terminal the game was started in: the session holds its modes, the display
// writes the frame's cells. Its input reads the same terminal.
class TerminalScreen : public DisplayBackend {
  public:
    TerminalScreen();
    ~TerminalScreen() override;

    int open(const DisplayGeometry &geometry, Rgb background, std::string &problem) override;
    void close() override;
    std::unique_ptr<InputSource> makeInput() override;
    void present(const Console &frame) override;

  private:
    std::unique_ptr<TerminalSession> p_session;
    std::unique_ptr<TerminalDisplay> p_display;
    DisplayGeometry grid;
};

}  // namespace zk
