// Glyphs have a largest size: a grid of few cells in a large window costs about what the usual grid
// does, not the gigabytes glyphs rendered at the cells' size took (1.13 GB for a 1 x 1 grid in
// 1024 x 768). Runs the game for a short replay in windows of a few sizes and compares its peak
// resident memory (from the kernel's accounting of the ended process) with the usual 80 x 24 grid's
// in the same window.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>  // kill, SIGKILL
#include <cstdlib>  // mkdtemp, setenv
#include <string>
#include <sys/resource.h>  // rusage
#include <sys/wait.h>      // wait4
#include <thread>          // std::this_thread::sleep_for
#include <unistd.h>        // fork, execl, chdir, symlink, getcwd
#include <utility>
#include <vector>

namespace {

// Runs the game in folder with a window of pixels and a grid of chars until its replay ends. Returns
// its peak resident memory in MB, or -1 when it did not end well.
long peakMegabytes(const std::string &folder, int width, int height, int cols, int rows) {
    zktest::writeFile(folder + "/zk-config.txt",
                      "window_horizontal_pixels:" + std::to_string(width) + ",\nwindow_vertical_pixels:" +
                          std::to_string(height) + ",\nwindow_horizontal_chars:" + std::to_string(cols) +
                          ",\nwindow_vertical_chars:" + std::to_string(rows) +
                          ",\nfont_file:" + zktest::sourcePath("zk-font.ttf") + ",\nrandom_seed:7,\n");
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(102);
        setenv("ZELKOR_CONFIG", "zk-config.txt", 1);
        setenv("ZELKOR_REPLAY", "run.zkrec", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        execl(ZK_GAME_BINARY, ZK_GAME_BINARY, static_cast<char *>(nullptr));
        _exit(101);
    }
    if (pid < 0) return -1;
    int status = 0;
    rusage usage{};
    bool ended = zktest::waitFor([&] { return wait4(pid, &status, WNOHANG, &usage) == pid; },
                                 std::chrono::seconds(120));
    if (!ended) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss / 1024;
}

}  // namespace

TEST(LargeCellWindowTest, FewLargeCellsCostAboutWhatTheUsualGridDoes) {
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    char folder_name[] = "large-cells-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder_name));
    std::string folder = std::string(cwd) + "/" + folder_name;
    ASSERT_EQ(0, symlink(zktest::sourcePath("sprites").c_str(), (folder + "/sprites").c_str()));
    ASSERT_EQ(0, symlink(zktest::sourcePath("sounds").c_str(), (folder + "/sounds").c_str()));
    zktest::writeFile(folder + "/run.zkrec", "zelkor-recording 1\nseed 7\nend 10\n");

    struct Window {
        int width, height;
        std::vector<std::pair<int, int>> grids;
    };
    const Window windows[] = {{1024, 768, {{1, 1}}}, {3840, 2160, {{1, 1}, {8, 4}}}};
    for (const Window &window : windows) {
        long usual = peakMegabytes(folder, window.width, window.height, 80, 24);
        ASSERT_GT(usual, 0) << window.width << " x " << window.height;
        for (const auto &grid : window.grids) {
            long peak = peakMegabytes(folder, window.width, window.height, grid.first, grid.second);
            ASSERT_GT(peak, 0);
            // Glyphs at the cells' size took a gigabyte and more on top; bounded, a few tens of MB.
            EXPECT_LT(peak, usual + 128)
                << grid.first << " x " << grid.second << " in " << window.width << " x " << window.height
                << ": " << peak << " MB, 80 x 24: " << usual << " MB";
        }
    }
}
