#include "DisplayWidth.h"

#include <algorithm>  // std::upper_bound
#include <iterator>   // std::begin, std::end

namespace zk {

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

#include "DisplayWidthTable.inc"

template <size_t N>
bool inRanges(const CodeRange (&ranges)[N], char32_t code) {
    // The first range that starts after code; the one before it is the only one that may hold it.
    const CodeRange *p_after =
        std::upper_bound(std::begin(ranges), std::end(ranges), code,
                         [](char32_t c, const CodeRange &range) { return c < range.first; });
    return p_after != std::begin(ranges) && code <= (p_after - 1)->last;
}

}  // namespace

int displayWidth(char32_t code) {
    // Printable ASCII, by far the most common, needs no search.
    if (code >= 0x20 && code < 0x7f) return 1;
    if (inRanges(ZERO_WIDTH_RANGES, code)) return 0;
    if (inRanges(WIDE_RANGES, code)) return 2;
    return 1;
}

}  // namespace zk
