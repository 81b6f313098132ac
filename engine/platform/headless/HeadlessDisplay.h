#pragma once

#include "DisplayBackend.h"

namespace zk {

// Shows frames nowhere: the display manager's console is the whole picture, for tests, servers and
// replays. Its input never has events.
class HeadlessDisplay : public DisplayBackend {
  public:
    int open(const DisplayGeometry &geometry, Rgb background, std::string &problem) override;
    void close() override;
    std::unique_ptr<InputSource> makeInput() override;
    void present(const Console &frame) override;
    bool isVisible() const override;
};

}  // namespace zk
