#pragma once

#include "Manager.h"

#include <string>

namespace zk {

// Turns the window's keyboard and mouse activity into events, once per game-loop step.
class InputManager : public Manager {
  public:
    static InputManager &getInstance();

    // Needs the display manager started first. Returns 0, or -1 when it is not.
    int startUp() override;
    void shutDown() override;

    // Only "zk-keyboard" and "zk-mouse" are delivered by the input manager.
    bool isValid(std::string event_type) const override;

    // Drains the window's pending events and sends the resulting input events.
    void getInput() const;

  private:
    InputManager();
    InputManager(const InputManager &) = delete;
    InputManager &operator=(const InputManager &) = delete;
};

}  // namespace zk
