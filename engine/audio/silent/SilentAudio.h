#pragma once

namespace zk {

// Writes, once per run, that this build plays no sound: the first time a sound or music plays.
void noteSilentAudio();

}  // namespace zk
