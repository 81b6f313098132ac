// Feeds arbitrary text to the key/value matcher. The input's first line is the key to look for, the
// rest the text; a second key (the second line) is then looked up in the table left behind.

#include "FuzzSupport.h"
#include "Match.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    zkfuzz::quietLog(30);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string input(reinterpret_cast<const char *>(data), size);
    size_t first = input.find('\n');
    std::string find = input.substr(0, first);
    std::string rest = first == std::string::npos ? "" : input.substr(first + 1);
    size_t second = rest.find('\n');
    std::string find_again = rest.substr(0, second);

    std::string got = zk::match(rest, find);
    zkfuzz::check(got == zkfuzz::referenceMatch(rest, find), "first lookup", find);
    // Only an escape brings a separator back into a value.
    if (rest.find('%') == std::string::npos) {
        for (char c : got)
            zkfuzz::check(c != ',' && c != ':' && c != ' ' && c != '\n', "value holds a separator");
    }
    zkfuzz::check(zk::match("", find_again) == zkfuzz::referenceMatch("", find_again), "second lookup",
                  find_again);
    // Whatever a value holds, escaped it comes back as it was.
    std::string escaped = zk::escapeMatchValue(got);
    // (The reference reads the same text, so that both tables stay alike for the next input.)
    std::string text = "k:" + escaped + ",";
    zkfuzz::check(zk::match(text, "k") == got && zkfuzz::referenceMatch(text, "k") == got, "escaped value",
                  escaped);
    return 0;
}
