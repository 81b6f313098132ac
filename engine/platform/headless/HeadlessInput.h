#pragma once

#include "InputSource.h"

namespace zk {

// No keyboard and no mouse: nothing arrives, nobody can be waited for.
class HeadlessInput : public InputSource {
  public:
    HeadlessInput();

    int poll(const Sink &send) override;
    bool getPointer(Vector &view_pos) const override;
    int waitForKey(const std::function<bool()> &give_up, int held_key) override;
};

}  // namespace zk
