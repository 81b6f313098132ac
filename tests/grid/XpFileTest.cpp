/*
 * Builds .xp images byte by byte, packs them with zlib and loads them, so the reader is checked
 * against data that its own writer did not make. The good image has known cells, which are
 * compared as text and colours, blitted, and then saved and loaded again. The bad images are
 * mostly cuts or changes of the same layout, and loading them must fail without touching the
 * caller's layers.
 */
#include "XpFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Writes the lowest byte first on any machine: 3 becomes 03 00 00 00 and -1 becomes four FF bytes.
// The shifts work on the unsigned copy, so a negative number is well defined.
void int32(std::string &out, std::int32_t v) {
    std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; i++) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Ten bytes a cell: the code as four, then the foreground and the background colour as three each.
void cell(std::string &out, int code, unsigned char fr, unsigned char fg, unsigned char fb, unsigned char br,
          unsigned char bg, unsigned char bb) {
    int32(out, code);
    out += static_cast<char>(fr);
    out += static_cast<char>(fg);
    out += static_cast<char>(fb);
    out += static_cast<char>(br);
    out += static_cast<char>(bg);
    out += static_cast<char>(bb);
}

// Returns void because the ASSERT macros need it; a failure leaves this function but not the test
// that called it.
void writeGzip(const std::string &path, const std::string &data) {
    gzFile file = gzopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    ASSERT_EQ(static_cast<int>(data.size()), gzwrite(file, data.data(), static_cast<unsigned>(data.size())));
    // Closing writes out what zlib still holds, so an error may show up only here.
    ASSERT_EQ(Z_OK, gzclose(file));
}

// Two layers: a 3 x 2 picture (cells column by column) and a 1 x 1 layer that is all transparent.
std::string twoLayers() {
    std::string data;
    // The order is -1, the number of layers, then for each layer its width, its height and its
    // cells.
    int32(data, -1);
    int32(data, 2);
    int32(data, 3);
    int32(data, 2);
    cell(data, 'A', 255, 0, 0, 0, 0, 0);        // (0, 0)
    cell(data, 0xC4, 1, 2, 3, 4, 5, 6);         // (0, 1) box horizontal
    cell(data, 0x01, 9, 9, 9, 255, 0, 255);     // (1, 0) smiley, transparent
    cell(data, 0xB0, 10, 20, 30, 40, 50, 60);   // (1, 1) light shade
    cell(data, 0, 7, 7, 7, 8, 8, 8);            // (2, 0) nothing: a blank
    cell(data, 0xFE, 200, 100, 0, 0, 100, 200); // (2, 1) black square
    int32(data, 1);
    int32(data, 1);
    cell(data, ' ', 0, 0, 0, 255, 0, 255);
    return data;
}

}  // namespace

TEST(XpFile, LoadsLayersCellsAndTransparency) {
    writeGzip("art.xp", twoLayers());
    std::vector<zk::Console> layers;
    ASSERT_EQ(0, zk::loadXp("art.xp", layers));
    ASSERT_EQ(2u, layers.size());
    const zk::Console &first = layers[0];
    ASSERT_EQ(3, first.getWidth());
    ASSERT_EQ(2, first.getHeight());
    // The cells were written down the columns, so the first row of text takes the first, third and
    // fifth of them; code 0 comes out as a space.
    EXPECT_EQ("A\u263a \n\u2500\u2591\u25a0\n", first.text());
    EXPECT_EQ((zk::Rgb{1, 2, 3}), first.at(0, 1).fg);
    EXPECT_EQ((zk::Rgb{4, 5, 6}), first.at(0, 1).bg);
    EXPECT_EQ((zk::Rgb{0, 100, 200}), first.at(2, 1).bg);
    EXPECT_TRUE(first.hasKeyColor());
    EXPECT_EQ((zk::Rgb{255, 0, 255}), first.getKeyColor());

    // The transparent cell leaves what is under it when the layer is blitted.
    zk::Console screen(3, 2);
    screen.fill(0, 0, 3, 2, U'.', {255, 255, 255}, {0, 0, 0});
    screen.blit(first, 0, 0);
    // Only (1, 0) keeps its dot. The blank at (2, 0) does overwrite, because its background (8, 8,
    // 8) is not the key colour.
    EXPECT_EQ("A. \n\u2500\u2591\u25a0\n", screen.text());

    // What saveXp writes loads back the same.
    ASSERT_EQ(0, zk::saveXp("copy.xp", layers));
    std::vector<zk::Console> again;
    ASSERT_EQ(0, zk::loadXp("copy.xp", again));
    ASSERT_EQ(2u, again.size());
    EXPECT_EQ(layers[0], again[0]);
    EXPECT_EQ(layers[1], again[1]);
}

TEST(XpFile, BadFilesAreRefusedAndLeaveTheLayers) {
    std::string good = twoLayers();
    struct Case {
        const char *name;
        std::string data;
        bool gzip;
    };
    // 100000 * 100000 cells is ten thousand million, more than 32 bits can count.
    std::string huge;
    int32(huge, -1);
    int32(huge, 1);
    int32(huge, 100000);
    int32(huge, 100000);
    std::string negative;
    int32(negative, -1);
    int32(negative, 1);
    int32(negative, -5);
    int32(negative, 3);
    std::string many_layers;
    int32(many_layers, -1);
    int32(many_layers, 1000000);
    // The good image is 94 bytes long: the first case loses part of its last cell, the second ends
    // inside the number of layers.
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() - 3), true},
        {"header only", good.substr(0, 6), true},
        {"huge declared size", huge, true},
        {"negative width", negative, true},
        {"too many layers", many_layers, true},
        {"not gzip", good, false},
        {"empty", "", false},
    };
    for (const Case &c : cases) {
        if (c.gzip)
            writeGzip("bad.xp", c.data);
        else
            zktest::writeFile("bad.xp", c.data);
        // One 2 x 2 console stands in the vector beforehand, so a load that cleared or resized it
        // before failing would be noticed.
        std::vector<zk::Console> layers(1, zk::Console(2, 2));
        EXPECT_EQ(-1, zk::loadXp("bad.xp", layers)) << c.name;
        ASSERT_EQ(1u, layers.size()) << c.name;
        EXPECT_EQ(2, layers[0].getWidth()) << c.name;
    }
    // A gzip stream cut short, a missing file, a folder and a FIFO (which must not block).
    writeGzip("whole.xp", good);
    std::string packed = zktest::readFile("whole.xp");
    zktest::writeFile("cut.xp", packed.substr(0, packed.size() / 2));
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(0, mkfifo("fifo.xp", 0600));
    std::vector<zk::Console> layers;
    // /dev/zero never ends, so a reader that first took in the whole file would not return.
    for (const char *path : {"cut.xp", "missing.xp", ".", "fifo.xp", "/dev/zero"}) {
        EXPECT_EQ(-1, zk::loadXp(path, layers)) << path;
        EXPECT_TRUE(layers.empty());
    }
}

TEST(XpFile, AFileThatUnpacksPastTheLimitIsRefused) {
    // A layer declaring 4096 x 4096 cells (160 MiB unpacked) compresses to a small file.
    std::string data;
    int32(data, -1);
    int32(data, 1);
    int32(data, 4096);
    int32(data, 4096);
    // With the 16 bytes of the four numbers, the data unpacks to 1016 bytes more than the limit.
    data.append(static_cast<size_t>(zk::XP_UNPACKED_LIMIT) + 1000, '\0');
    writeGzip("bomb.xp", data);
    std::vector<zk::Console> layers;
    EXPECT_EQ(-1, zk::loadXp("bomb.xp", layers));
}
