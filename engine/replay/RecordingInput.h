#pragma once

#include "InputSource.h"

namespace zk {

// Another source's events, each written to the recording (when one is being made) on its way.
class RecordingInput : public InputSource {
  public:
    // inner outlives this.
    explicit RecordingInput(InputSource &inner);

    int poll(const Sink &send) override;
    bool getPointer(Vector &view_pos) const override;
    int waitForKey(const std::function<bool()> &give_up, int held_key) override;
    bool waitForInput(int timeout_ms, const std::function<bool()> &give_up) override;
    void forgetKeysDown() override;

  private:
    InputSource &inner;
};

}  // namespace zk
