#pragma once

#include <string>

namespace zk {

// Why the audio file at filename could never be decoded and played, or "" when nothing is known to
// be wrong with it. Refuses what is not a regular file (a directory would keep the decoder reading
// forever) and WAV files whose header claims more data than the file holds, or a channel count or
// sample rate that cannot be played; other formats are left to the decoder.
std::string audioFileProblem(const std::string &filename);

}  // namespace zk
