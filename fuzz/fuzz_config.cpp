// Feeds arbitrary text to Config::loadConfig and checks every setting against a plain model.

#include "Config.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>  // setenv
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // An empty text would read the configuration file: make sure there is none.
    setenv("ZELKOR_CONFIG", "/nonexistent/zk-config.txt", 1);
    // Each load parses the text once per key; the traces are fuzz_match's business.
    zkfuzz::quietLog(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    zk::Config &config = zk::Config::getInstance();
    config.reset();
    config.loadConfig(text);
    zkfuzz::check(config.getConfig() == text, "stored text");
    zkfuzz::checkConfig(text);
    return 0;
}
