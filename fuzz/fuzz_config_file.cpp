// Writes arbitrary bytes as the configuration file named by ZELKOR_CONFIG and loads it the way the
// game manager does; checks the text read and every setting against plain models.

#include "Config.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // mkdtemp, setenv
#include <string>

namespace {
std::string config_path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char folder[] = "/tmp/zk-fuzz-XXXXXX";
    zkfuzz::check(mkdtemp(folder) != nullptr, "no scratch folder");
    config_path = std::string(folder) + "/zk-config.txt";
    setenv("ZELKOR_CONFIG", config_path.c_str(), 1);
    // Each load parses the text once per key; the traces are fuzz_match's business.
    zkfuzz::quietLog(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::FILE *p_file = std::fopen(config_path.c_str(), "wb");
    zkfuzz::check(p_file != nullptr, "cannot write the configuration file");
    if (size > 0) std::fwrite(data, 1, size, p_file);
    std::fclose(p_file);

    std::string bytes(reinterpret_cast<const char *>(data), size);
    std::string text = zkfuzz::referenceConfigText(bytes);
    zk::Config &config = zk::Config::getInstance();
    config.reset();
    config.loadConfig("");
    zkfuzz::check(config.getConfig() == text, "text read from the file");
    zkfuzz::checkConfig(text);
    return 0;
}
