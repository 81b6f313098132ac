#include "ReadableFile.h"
#include "FileStream.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>  // std::min
#include <filesystem>
#include <string>
#include <sys/stat.h>  // mkfifo
#include <unistd.h>    // symlink

namespace {

struct Case {
    const char *name;
    std::string path;
    long long limit;
    zk::ReadableFile::Status status;
    const char *problem;
};

}  // namespace

// Only a regular file within its limit stays open; special files are refused at once, whatever
// their name says, and nothing waits for a FIFO's writer.
TEST(ReadableFile, OnlyRegularFilesWithinTheirLimitAreKept) {
    zktest::writeFile("ten.txt", "0123456789");
    ASSERT_EQ(0, mkfifo("fifo", 0600));
    ASSERT_EQ(0, symlink("/dev/zero", "zero-link.txt"));
    std::filesystem::create_directory("folder.txt");
    const Case cases[] = {
        {"regular", "ten.txt", 10, zk::ReadableFile::READABLE, ""},
        {"no limit", "ten.txt", -1, zk::ReadableFile::READABLE, ""},
        {"too large", "ten.txt", 9, zk::ReadableFile::TOO_LARGE, "10 bytes; the limit is 9"},
        {"device", "/dev/zero", 100, zk::ReadableFile::NOT_REGULAR, "not a regular file"},
        {"fifo", "fifo", 100, zk::ReadableFile::NOT_REGULAR, "not a regular file"},
        {"link to a device", "zero-link.txt", 100, zk::ReadableFile::NOT_REGULAR, "not a regular file"},
        {"folder", "folder.txt", 100, zk::ReadableFile::NOT_REGULAR, "not a regular file"},
        {"missing", "missing.txt", 100, zk::ReadableFile::NOT_OPENED,
         "not readable (No such file or directory)"},
    };
    for (const Case &c : cases) {
        zk::ReadableFile file;
        bool readable = c.status == zk::ReadableFile::READABLE;
        EXPECT_EQ(readable ? 0 : -1, file.open(c.path, c.limit)) << c.name;
        EXPECT_EQ(c.status, file.getStatus()) << c.name;
        EXPECT_EQ(c.problem, file.getProblem()) << c.name;
        EXPECT_EQ(readable, file.isOpen()) << c.name;
        std::string text = "left over";
        EXPECT_EQ(readable ? 0 : -1, file.readAll(text)) << c.name;
        EXPECT_EQ(readable ? "0123456789" : "", text) << c.name;
    }
}

TEST(ReadableFile, ReadsAtAnyOffsetAndClosesOnReopen) {
    zktest::writeFile("ten.txt", "0123456789");
    zk::ReadableFile file;
    ASSERT_EQ(0, file.open("ten.txt", 100));
    EXPECT_EQ(10, file.getSize());
    char buffer[8] = {};
    EXPECT_EQ(3, file.readAt(7, buffer, 8));
    EXPECT_EQ("789", std::string(buffer, 3));
    EXPECT_EQ(0, file.readAt(10, buffer, 8));
    EXPECT_EQ(-1, file.readAt(-1, buffer, 8));
    EXPECT_EQ(-1, file.open("/dev/zero", 100));
    EXPECT_EQ(-1, file.getDescriptor());
    EXPECT_EQ(-1, file.readAt(0, buffer, 8));
}

// A file that grows between its check and its read is still read only up to its limit.
TEST(ReadableFile, FileThatGrowsPastItsLimitIsRefused) {
    zktest::writeFile("growing.txt", "0123456789");
    zk::ReadableFile file;
    ASSERT_EQ(0, file.open("growing.txt", 15));
    zktest::writeFile("growing.txt", std::string(4096, 'x'));
    std::string text;
    EXPECT_EQ(-1, file.readAll(text));
    EXPECT_EQ(zk::ReadableFile::TOO_LARGE, file.getStatus());
    EXPECT_EQ("over 15 bytes (it grew while being read)", file.getProblem());
    EXPECT_EQ("", text);
}

// Read into memory once, a file answers from those bytes however it is rewritten afterwards: what checks
// it and what decodes it see the same bytes.
TEST(ReadableFile, InMemoryBytesStayWhenTheFileIsRewrittenInPlace) {
    zktest::writeFile("once.txt", "0123456789");
    zk::ReadableFile file;
    ASSERT_EQ(0, file.open("once.txt", 100));
    ASSERT_EQ(0, file.readIntoMemory());
    EXPECT_TRUE(file.isInMemory());
    // The same file (not a new one under the name), made longer and different.
    zktest::writeFile("once.txt", "a different and longer text");
    EXPECT_EQ(10, file.getSize());
    char buffer[8] = {};
    EXPECT_EQ(4, file.readAt(6, buffer, 8));
    EXPECT_EQ("6789", std::string(buffer, 4));
    EXPECT_EQ(0, file.readAt(10, buffer, 8));
    std::string text;
    EXPECT_EQ(0, file.readAll(text));
    EXPECT_EQ("0123456789", text);

    // Past its limit by the time it is read: refused, as readAll refuses it.
    zk::ReadableFile grown;
    ASSERT_EQ(0, grown.open("once.txt", 30));
    zktest::writeFile("once.txt", std::string(40, 'x'));
    EXPECT_EQ(-1, grown.readIntoMemory());
    EXPECT_EQ(zk::ReadableFile::TOO_LARGE, grown.getStatus());
    EXPECT_FALSE(grown.isOpen());
}

namespace {

// The shape of a media library's input stream, as FileStream expects it.
class InputStream {
  public:
    virtual ~InputStream() = default;
    virtual long long read(void *p_data, long long size) = 0;
    virtual long long seek(long long position) = 0;
    virtual long long tell() = 0;
    virtual long long getSize() = 0;
};

}  // namespace

// Small reads (a decoder's sample at a time) are served from a block read ahead: they give the file's
// bytes, in order and after seeks, as large reads do.
TEST(FileStream, SmallReadsAndSeeksGiveTheFilesBytes) {
    std::string bytes;
    for (int i = 0; i < 200000; i++) bytes += static_cast<char>((i * 7 + i / 256) & 0xff);
    zktest::writeFile("stream.bin", bytes);
    for (bool in_memory : {false, true}) {
        zk::FileStream<InputStream> stream;
        ASSERT_EQ(0, stream.open("stream.bin", -1));
        if (in_memory) {
            ASSERT_EQ(0, stream.readIntoMemory());
        }
        std::string got;
        char two[2];
        while (stream.read(two, 2) == 2) got.append(two, 2);
        EXPECT_EQ(bytes, got) << in_memory;
        EXPECT_EQ(0, stream.read(two, 2));
        // Back to the middle, across a block's end, then a read larger than a block.
        const long long seeks[][2] = {{100000, 3}, {65535, 4}, {131070, 70000}, {199999, 5}, {5, 1}};
        for (const auto &s : seeks) {
            ASSERT_EQ(s[0], stream.seek(s[0]));
            std::string part(static_cast<size_t>(s[1]), '\0');
            long long n = stream.read(&part[0], s[1]);
            long long expected = std::min<long long>(s[1], static_cast<long long>(bytes.size()) - s[0]);
            ASSERT_EQ(expected, n) << s[0];
            EXPECT_EQ(bytes.substr(static_cast<size_t>(s[0]), static_cast<size_t>(expected)),
                      part.substr(0, static_cast<size_t>(n)))
                << s[0];
            EXPECT_EQ(s[0] + n, stream.tell());
        }
    }
}
