#pragma once

#include <string>

namespace zk {

// Unpacks whole gzip data, at most limit bytes of it. Returns true, or false with a log line that
// names who (the caller's name for the log) and path for anything that is not whole gzip data
// within the limit.
bool gunzip(const std::string &packed, long long limit, std::string &unpacked, const char *who,
            const std::string &path);
// Writes data to path as gzip data. Returns 0, or -1 with a log line naming who and path.
int gzipToFile(const std::string &data, const std::string &path, const char *who);

}  // namespace zk
