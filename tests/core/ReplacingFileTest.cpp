// Every file the engine writes replaces the old one only once whole: a write that fails (here a file
// size limit of 0, as `ulimit -f 0` sets) leaves the old file as it was, and nothing beside it.

#include "ReplacingFile.h"

#include "LogManager.h"
#include "RecordingWriter.h"
#include "TestSupport.h"
#include "XpFile.h"

#include <gtest/gtest.h>

#include <csignal>  // std::signal, SIGXFSZ
#include <filesystem>
#include <algorithm>  // std::sort
#include <functional>
#include <string>
#include <sys/resource.h>  // setrlimit
#include <sys/stat.h>      // stat, chmod
#include <sys/wait.h>      // waitpid
#include <unistd.h>        // fork, symlink

namespace {

// The exit status of write run in a child that may write no byte to any file (a refused write fails
// with EFBIG instead of ending the child), or -1 when it did not exit.
int statusWithoutRoom(const std::function<int()> &write) {
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = {0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        _exit(write() == 0 ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The names in folder.
std::vector<std::string> namesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReplacingFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    const std::string folder = "replacing";
};

TEST_F(ReplacingFileTest, ReplacesKeepingModeAndLinkAndWritesDevicesInPlace) {
    std::string path = folder + "/save.txt";
    zktest::writeFile(path, "old");
    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    ASSERT_EQ(0, symlink("save.txt", (folder + "/link.txt").c_str()));
    std::string error;
    ASSERT_EQ(0, zk::ReplacingFile::writeWhole(folder + "/link.txt", "new", error)) << error;
    EXPECT_EQ("new", zktest::readFile(path));
    struct stat info;
    ASSERT_EQ(0, lstat((folder + "/link.txt").c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ((std::vector<std::string>{"link.txt", "save.txt"}), namesIn(folder));

    // A device is written as it is, never replaced by a file.
    EXPECT_EQ(0, zk::ReplacingFile::writeWhole("/dev/null", "text", error)) << error;
    EXPECT_EQ(-1, zk::ReplacingFile::writeWhole("/dev/full", "text", error));
    EXPECT_EQ("No space left on device", error);
    EXPECT_EQ(-1, zk::ReplacingFile::writeWhole(folder, "text", error));
    EXPECT_EQ(-1, zk::ReplacingFile::writeWhole(folder + "/missing/file.txt", "text", error));
    EXPECT_EQ((std::vector<std::string>{"link.txt", "save.txt"}), namesIn(folder));
}

TEST_F(ReplacingFileTest, AbandonedContentLeavesTheOldFile) {
    std::string path = folder + "/save.txt";
    zktest::writeFile(path, "old");
    {
        zk::ReplacingFile file;
        ASSERT_EQ(0, file.open(path));
        ASSERT_EQ(0, file.write("new", 3));
        EXPECT_EQ("new", zktest::readFile(file.getTemporaryName()));
        EXPECT_EQ("old", zktest::readFile(path));
    }
    EXPECT_EQ("old", zktest::readFile(path));
    EXPECT_EQ(std::vector<std::string>{"save.txt"}, namesIn(folder));
}

// Each writer of the engine, with no room to write: it fails, and the old file is whole.
TEST_F(ReplacingFileTest, FailedWritesLeaveTheOldFileWhole) {
    std::string path = folder + "/old.file";
    struct Writer {
        const char *name;
        std::function<int(const std::string &)> write;
    };
    const Writer writers[] = {
        {"whole",
         [](const std::string &p) {
             std::string error;
             return zk::ReplacingFile::writeWhole(p, "new text", error);
         }},
        {"saveXp",
         [](const std::string &p) {
             return zk::saveXp(p, std::vector<zk::Console>(1, zk::Console(20, 10)));
         }},
        {"recording",
         [](const std::string &p) {
             zk::RecordingWriter writer;
             if (writer.open(p) != 0) return -1;
             int started = writer.writeStart(7);
             int ended = writer.writeEnd(10);
             return started == 0 && ended == 0 ? 0 : -1;
         }},
    };
    for (const Writer &writer : writers) {
        zktest::writeFile(path, "the old file, whole");
        EXPECT_EQ(1, statusWithoutRoom([&] { return writer.write(path); })) << writer.name;
        EXPECT_EQ("the old file, whole", zktest::readFile(path)) << writer.name;
        EXPECT_EQ(std::vector<std::string>{"old.file"}, namesIn(folder)) << writer.name;
        // With room, the same writer replaces it.
        EXPECT_EQ(0, writer.write(path)) << writer.name;
        EXPECT_NE("the old file, whole", zktest::readFile(path)) << writer.name;
        EXPECT_EQ(std::vector<std::string>{"old.file"}, namesIn(folder)) << writer.name;
    }
}

// What saveXp writes, loadXp reads: a save past the reader's limits is refused before anything is
// written, whatever its size would have counted to.
TEST_F(ReplacingFileTest, SaveXpRefusesWhatLoadXpWouldRefuse) {
    std::string path = folder + "/art.xp";
    zktest::writeFile(path, "old");
    struct Case {
        int layers, width, height;
        int result;
    };
    // Unpacked, a save is 8 bytes, then 8 and 10 a cell for each layer; a load unpacks 64 MiB at most.
    // The count is kept where it cannot wrap (26 layers of 4096 x 4096 once counted 67 MB of 4.36 GB).
    const Case cases[] = {
        {1, 2, 3355442, 0},   // 67108856 bytes
        {1, 2, 3355443, -1},  // 67108876
        {2, 1, 3355442, 0},   // 67108864: the limit itself
        {2, 1, 3355443, -1},  // 67108884
    };
    for (const Case &c : cases) {
        std::vector<zk::Console> layers(static_cast<size_t>(c.layers), zk::Console(c.width, c.height));
        EXPECT_EQ(c.result, zk::saveXp(path, layers)) << c.layers << " x " << c.width;
        if (c.result == 0) {
            std::vector<zk::Console> loaded;
            EXPECT_EQ(0, zk::loadXp(path, loaded));
            ASSERT_EQ(static_cast<size_t>(c.layers), loaded.size());
            EXPECT_EQ(c.height, loaded[0].getHeight());
            zktest::writeFile(path, "old");
        } else {
            EXPECT_EQ("old", zktest::readFile(path));
        }
    }
}

}  // namespace
