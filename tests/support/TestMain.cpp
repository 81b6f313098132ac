// The main of every test program: each process works in a scratch folder of its own, so log and
// configuration files of tests running in parallel never meet.

#include <gtest/gtest.h>

#include <cstdlib>     // mkdtemp, setenv
#include <filesystem>  // std::filesystem::remove_all
#include <string>
#include <unistd.h>  // chdir

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("ALSOFT_DRIVERS", "null", 0);
    unsetenv("ZELKOR_CONFIG");
    unsetenv("ZELKOR_LOG");

    char scratch[] = "/tmp/zk-test-XXXXXX";
    if (!mkdtemp(scratch) || chdir(scratch) != 0) return 2;
    int result = RUN_ALL_TESTS();
    // Keep the folder of a failed run for a look at its logs.
    if (result == 0 && !std::getenv("ZK_KEEP_SCRATCH")) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    } else {
        std::fprintf(stderr, "test files kept in %s\n", scratch);
    }
    return result;
}
