/*
 * Satisfies the display interface without drawing: opening succeeds, presenting discards the
 * frame, and the input it makes is a HeadlessInput.
 */
#include "HeadlessDisplay.h"

#include "HeadlessInput.h"
#include "LogManager.h"

namespace zk {

// Even an unusable geometry is accepted, and problem is left as it was.
int HeadlessDisplay::open(const DisplayGeometry &geometry, Rgb background, std::string &problem) {
    (void)geometry;
    (void)background;
    (void)problem;
    LogManager::getInstance().writeLog(1, "DisplayManager::startUp(): not doing graphics since in headless mode.");
    return 0;
}

void HeadlessDisplay::close() {}

std::unique_ptr<InputSource> HeadlessDisplay::makeInput() { return std::make_unique<HeadlessInput>(); }

void HeadlessDisplay::present(const Console &frame) { (void)frame; }

bool HeadlessDisplay::isVisible() const { return false; }

}  // namespace zk
