#include "SilentAudio.h"

#include "LogManager.h"

#include <atomic>

namespace zk {

void noteSilentAudio() {
    // Once, not once per sound: a game plays thousands, and each would say the same.
    static std::atomic<bool> noted(false);
    if (noted.exchange(true)) return;
    LogManager::getInstance().writeLog(
        "Sound: this build has no audio (ZK_AUDIO off): sounds and music are silent.");
}

}  // namespace zk
