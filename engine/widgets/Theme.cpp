/*
 * Builds the shared theme on the first call and returns that same object by reference ever after.
 */
#include "Theme.h"

namespace zk {

Theme &Theme::current() {
    static Theme theme;
    return theme;
}

}  // namespace zk
