#pragma once

#include <string>

namespace zk {

// Unpacks whole gzip data, at most limit bytes of it. Returns true, or false with a log line that
// names who (the caller's name for the log) and path for anything that is not whole gzip data
// within the limit.
bool gunzip(const std::string &packed, long long limit, std::string &unpacked, const char *who,
            const std::string &path);
// Packs data as gzip data (one member, as REXPaint writes) into packed. Returns false when it cannot.
bool gzip(const std::string &data, std::string &packed);

}  // namespace zk
