// Feeds arbitrary bytes to the terminal's input parser, whole and cut into reads at places the input
// chooses: both give the same keys, text and mouse reports, in the same order, and nothing is left
// waiting once the end is flushed. The first byte picks the cuts; the rest is what the terminal sent.

#include "FuzzSupport.h"
#include "TerminalParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string describe(const std::vector<zk::TerminalInputItem> &items) {
    std::string out;
    for (const zk::TerminalInputItem &item : items) {
        out += std::to_string(item.kind) + "/" + std::to_string(item.key) + "/" +
               std::to_string(item.button) + "/" + std::to_string(item.x) + "," + std::to_string(item.y) +
               "/" + std::to_string(item.modifiers) + "/" +
               std::to_string(static_cast<unsigned long>(item.code)) + "/" + std::to_string(item.wheel) +
               "/" + std::to_string(item.control) + " ";
    }
    return out;
}

void append(std::vector<zk::TerminalInputItem> &all, const std::vector<zk::TerminalInputItem> &more) {
    all.insert(all.end(), more.begin(), more.end());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    zkfuzz::quietLog(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    unsigned seed = data[0];
    std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);

    zk::TerminalParser whole;
    std::vector<zk::TerminalInputItem> at_once = whole.feed(bytes);
    append(at_once, whole.flush());
    zkfuzz::check(!whole.hasPending(), "whole input left bytes waiting");

    // Reads of 1 to 16 bytes, their lengths drawn from the seed.
    zk::TerminalParser cut;
    std::vector<zk::TerminalInputItem> in_reads;
    size_t start = 0;
    while (start < bytes.size()) {
        seed = seed * 1103515245u + 12345u;
        size_t length = 1 + (seed >> 16) % 16;
        append(in_reads, cut.feed(bytes.substr(start, length)));
        start += length;
    }
    append(in_reads, cut.flush());
    zkfuzz::check(!cut.hasPending(), "input in reads left bytes waiting");

    std::string a = describe(at_once), b = describe(in_reads);
    zkfuzz::check(a == b, "whole and cut input differ", a + "\n     vs " + b);
    return 0;
}
