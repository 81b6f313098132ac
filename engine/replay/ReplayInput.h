#pragma once

#include "InputSource.h"

namespace zk {

// The events a recording holds for each step, in place of the device's: the device is still read,
// so that closing the window ends the replay, but what it sends is dropped.
class ReplayInput : public InputSource {
  public:
    // device outlives this.
    explicit ReplayInput(InputSource &device);

    int poll(const Sink &send) override;
    bool getPointer(Vector &view_pos) const override;
    // A replay has nobody to wait for: returns -1 at once.
    int waitForKey(const std::function<bool()> &give_up, int held_key) override;

  private:
    InputSource &device;
};

}  // namespace zk
