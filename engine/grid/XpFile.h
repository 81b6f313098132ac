#pragma once

#include "Console.h"

#include <string>
#include <vector>

namespace zk {

// The largest .xp file read, in bytes. REXPaint art of a full screen is a few kilobytes.
const long long XP_FILE_LIMIT = 16LL * 1024 * 1024;
// The most that a .xp file may unpack to, in bytes, so a small file cannot unpack to gigabytes.
const long long XP_UNPACKED_LIMIT = 64LL * 1024 * 1024;

// Loads the layers of a REXPaint image (a gzip-compressed .xp file) into layers, one console each,
// the first layer first: code page 437 glyphs become their Unicode code points, and each layer's key
// colour is REXPaint's transparent background (255, 0, 255), so blitting a layer leaves those cells
// out. Returns 0, or -1 with a log line (layers untouched) for a file that is missing, not a
// regular file, not gzip, truncated, or that declares sizes it does not hold.
int loadXp(const std::string &path, std::vector<Console> &layers);
// Writes layers as a REXPaint image REXPaint opens, into a new file that replaces the one at path
// only once whole. Code points with no code page 437 glyph are written as '?'. Returns 0, or -1 with a
// log line and nothing written when the image is past what loadXp reads (XP_UNPACKED_LIMIT unpacked,
// XP_FILE_LIMIT packed) or the write fails (the file at path is then as it was).
int saveXp(const std::string &path, const std::vector<Console> &layers);

}  // namespace zk
