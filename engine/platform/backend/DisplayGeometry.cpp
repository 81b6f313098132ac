/*
 * Accepts a display's grid only when all four of its sizes are above zero; otherwise the numbers
 * go to the log and problem gets a plain sentence without them.
 */
#include "DisplayGeometry.h"

#include "LogManager.h"

namespace zk {

bool DisplayGeometry::usable(std::string &problem) const {
    if (horizontal_pixels > 0 && vertical_pixels > 0 && horizontal_chars > 0 && vertical_chars > 0) return true;
    LogManager::getInstance().writeLog(
        "DisplayManager::startUp(): Error! window of %d x %d pixels and %d x %d characters not usable.",
        horizontal_pixels, vertical_pixels, horizontal_chars, vertical_chars);
    problem = "the window size in the configuration is not usable";
    return false;
}

}  // namespace zk
