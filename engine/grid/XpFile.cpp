/*
 * Converts between gzip-compressed .xp images and Consoles. A load reads the whole file, unpacks
 * it, then parses it front to back through one Reader, whose position moves on with each value;
 * the caller's layers change only after the last layer has parsed. A save checks the layer count
 * and unpacked size, builds the bytes in memory, packs them and touches the disk last. Both
 * directions must agree on little-endian integers, column order and ten bytes a cell, so a change
 * to one needs its match in the other.
 */
#include "XpFile.h"

#include "CodePage437.h"
#include "Gzip.h"
#include "LogManager.h"
#include "ReadableFile.h"
#include "ReplacingFile.h"

#include <cstdint>  // std::int32_t, std::uint8_t
#include <cstring>  // std::memcpy

namespace zk {

namespace {

const Rgb XP_TRANSPARENT = {255, 0, 255};
// Load and save share this bound, so no image is saved with a layer count that a load refuses.
const int XP_MAX_LAYERS = 64;
// Four bytes of code, three of foreground, three of background.
const long long XP_CELL_BYTES = 10;

// The whole of a regular file no larger than limit; false with a log line otherwise. Opening never
// waits (a FIFO is refused, not read).
bool readRegularFile(const std::string &path, long long limit, std::string &data) {
    ReadableFile file;
    if (file.open(path, limit) == 0 && file.readAll(data) == 0) return true;
    if (file.getStatus() == ReadableFile::NOT_OPENED) {
        LogManager::getInstance().writeLog("loadXp(): Error! cannot open \"%s\"", path.c_str());
    } else {
        LogManager::getInstance().writeLog("loadXp(): Error! \"%s\" is %s", path.c_str(),
                                           file.getProblem().c_str());
    }
    return false;
}

// A cursor over the unpacked bytes. It holds a reference, so the string must outlive it. int32()
// checks its own bounds but rgb() does not: whoever calls rgb() must have made sure of the bytes
// through left().
class Reader {
  public:
    explicit Reader(const std::string &data) : data(data), pos(0) {}
    size_t left() const { return data.size() - pos; }
    // On false, neither value nor the position has changed.
    bool int32(std::int32_t &value) {
        if (left() < 4) return false;
        std::uint32_t u = 0;
        // The lowest byte comes first, so the loop starts from the last: 2C 01 00 00 builds up to
        // 0x12C, which is 300.
        for (int i = 3; i >= 0; i--)
            u = (u << 8) | static_cast<std::uint8_t>(data[pos + static_cast<size_t>(i)]);
        pos += 4;
        // Copies the bit pattern, so FF FF FF FF becomes -1.
        std::memcpy(&value, &u, sizeof value);
        return true;
    }
    Rgb rgb() {
        Rgb c;
        c.r = static_cast<unsigned char>(data[pos]);
        c.g = static_cast<unsigned char>(data[pos + 1]);
        c.b = static_cast<unsigned char>(data[pos + 2]);
        pos += 3;
        return c;
    }

  private:
    const std::string &data;
    size_t pos;
};

// The inverse of Reader::int32(): 300 is appended as 2C 01 00 00. The shifts work on an unsigned
// copy, so negative values keep their bits.
void putInt32(std::string &out, std::int32_t value) {
    std::uint32_t u;
    std::memcpy(&u, &value, sizeof u);
    for (int i = 0; i < 4; i++) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void putRgb(std::string &out, Rgb c) {
    out += static_cast<char>(c.r);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.b);
}

}  // namespace

int loadXp(const std::string &path, std::vector<Console> &layers) {
    LogManager &log = LogManager::getInstance();
    std::string packed, data;
    if (!readRegularFile(path, XP_FILE_LIMIT, packed)) return -1;
    if (!gunzip(packed, XP_UNPACKED_LIMIT, data, "loadXp()", path)) return -1;
    Reader in(data);
    // The version is read to step past it and to log it; no value of it is refused.
    std::int32_t version, count;
    if (!in.int32(version) || !in.int32(count)) {
        log.writeLog("loadXp(): Error! \"%s\" ends before its layer count", path.c_str());
        return -1;
    }
    if (count < 1 || count > XP_MAX_LAYERS) {
        log.writeLog("loadXp(): Error! \"%s\" declares %d layers (1 to %d)", path.c_str(),
                     static_cast<int>(count), XP_MAX_LAYERS);
        return -1;
    }
    // Layers gather here, so a failure in a later one leaves the caller's vector alone.
    std::vector<Console> loaded;
    for (int layer = 0; layer < count; layer++) {
        std::int32_t width, height;
        if (!in.int32(width) || !in.int32(height)) {
            log.writeLog("loadXp(): Error! \"%s\" ends in the size of layer %d", path.c_str(), layer + 1);
            return -1;
        }
        // Sizes are checked against what the file holds before anything is made from them.
        long long cells = static_cast<long long>(width) * height;
        // The signs need their own tests, as -2 x -3 would pass as 6 cells. The MAX_CELLS test
        // comes before the multiplication by ten, keeping huge products out of it. An 80 x 25
        // layer needs 20000 bytes left.
        if (width < 1 || height < 1 || cells > Console::MAX_CELLS ||
            cells * XP_CELL_BYTES > static_cast<long long>(in.left())) {
            log.writeLog("loadXp(): Error! layer %d of \"%s\" declares %d x %d cells, which it does not hold",
                         layer + 1, path.c_str(), static_cast<int>(width), static_cast<int>(height));
            return -1;
        }
        Console console(width, height);
        console.setKeyColor(XP_TRANSPARENT);
        // Cells are stored column by column.
        for (int x = 0; x < width; x++) {
            for (int y = 0; y < height; y++) {
                std::int32_t code = 0;
                // The result can go unchecked, as can both rgb() calls: the size check above has
                // already found ten bytes for each cell of this layer.
                in.int32(code);
                Cell &cell = console.at(x, y);
                // Code 0 is an empty cell and becomes a space instead of going through the code
                // page.
                cell.ch = code == 0 ? U' ' : unicodeOfCp437(code);
                cell.fg = in.rgb();
                cell.bg = in.rgb();
            }
        }
        loaded.push_back(std::move(console));
    }
    layers.swap(loaded);
    log.writeLog(10, "loadXp(): \"%s\": %d layers, version %d", path.c_str(), static_cast<int>(count),
                 static_cast<int>(version));
    return 0;
}

int saveXp(const std::string &path, const std::vector<Console> &layers) {
    LogManager &log = LogManager::getInstance();
    if (layers.empty() || layers.size() > static_cast<size_t>(XP_MAX_LAYERS)) {
        log.writeLog("saveXp(): Error! %zu layers (1 to %d)", layers.size(), XP_MAX_LAYERS);
        return -1;
    }
    // What loadXp would refuse is refused before anything is made or written, so that every save
    // reads back (and its size is counted where it cannot wrap).
    long long unpacked_size = 8;
    for (const Console &layer : layers) {
        if (layer.getWidth() < 1) {
            log.writeLog("saveXp(): Error! an empty layer cannot be saved");
            return -1;
        }
        // Each layer adds 8 bytes for its width and height to the 8 for version and count: a
        // single 80 x 25 layer makes 8 + 8 + 20000 = 20016.
        unpacked_size += 8 + static_cast<long long>(layer.getWidth()) * layer.getHeight() * XP_CELL_BYTES;
    }
    if (unpacked_size > XP_UNPACKED_LIMIT) {
        log.writeLog("saveXp(): Error! \"%s\" would unpack to %lld bytes, more than the %lld a load reads",
                     path.c_str(), unpacked_size, XP_UNPACKED_LIMIT);
        return -1;
    }
    std::string data;
    data.reserve(static_cast<size_t>(unpacked_size));
    putInt32(data, -1);
    putInt32(data, static_cast<std::int32_t>(layers.size()));
    for (const Console &layer : layers) {
        putInt32(data, layer.getWidth());
        putInt32(data, layer.getHeight());
        for (int x = 0; x < layer.getWidth(); x++) {
            for (int y = 0; y < layer.getHeight(); y++) {
                const Cell &cell = layer.at(x, y);
                int code = cp437Of(cell.ch);
                // The '?' widens to an int, so a replaced glyph still fills the four bytes that a
                // load expects.
                putInt32(data, code < 0 ? '?' : code);
                putRgb(data, cell.fg);
                putRgb(data, cell.bg);
            }
        }
    }
    std::string packed;
    if (!gzip(data, packed)) {
        log.writeLog("saveXp(): Error! cannot pack \"%s\"", path.c_str());
        return -1;
    }
    // The packed size is known only after packing, so this limit cannot be tested with the others
    // above.
    if (static_cast<long long>(packed.size()) > XP_FILE_LIMIT) {
        log.writeLog("saveXp(): Error! \"%s\" would be %zu bytes, more than the %lld a load reads",
                     path.c_str(), packed.size(), XP_FILE_LIMIT);
        return -1;
    }
    std::string error;
    if (ReplacingFile::writeWhole(path, packed, error) != 0) {
        log.writeLog("saveXp(): Error! writing \"%s\" failed (%s); the file there is left as it was",
                     path.c_str(), error.c_str());
        return -1;
    }
    return 0;
}

}  // namespace zk
