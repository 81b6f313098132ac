#include "AudioFileCheck.h"

#include "LogManager.h"

#include <algorithm>  // std::min, std::max
#include <cstdint>    // uint32_t, uint64_t
#include <cstring>    // std::memcmp
#include <map>
#include <vector>

namespace zk {

namespace {

uint64_t littleEndian(const unsigned char *bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; i--) value = (value << 8) | bytes[i];
    return value;
}

// The channel counts the audio device has a sample format for; any other count decodes but
// can never be played.
bool playableChannelCount(uint64_t channels) {
    return channels == 1 || channels == 2 || channels == 4 || channels == 6 || channels == 7 || channels == 8;
}

std::string channelProblem(const AudioHeader &header) {
    if (!playableChannelCount(static_cast<uint64_t>(header.channels))) {
        return std::to_string(header.channels) + " channels cannot be played (1, 2, 4, 6, 7 or 8)";
    }
    if (header.rate == 0) return "sample rate 0";
    return "";
}

bool readExactly(const ReadableFile &file, long long offset, unsigned char *p_bytes, long long count) {
    return file.readAt(offset, p_bytes, count) == count;
}

std::string wavProblem(const ReadableFile &file, AudioHeader &header) {
    const uint64_t file_size = static_cast<uint64_t>(file.getSize());
    uint64_t offset = 12;
    bool have_format = false;
    uint64_t bytes_per_frame = 0;
    unsigned char chunk[8];
    while (offset + sizeof chunk <= file_size) {
        if (!readExactly(file, static_cast<long long>(offset), chunk, sizeof chunk)) return "";
        std::string id(reinterpret_cast<char *>(chunk), 4);
        uint64_t size = littleEndian(chunk + 4, 4);
        offset += sizeof chunk;
        // The decoder allocates for the claimed size before it reads a byte.
        if (size > file_size - offset) {
            return "chunk '" + id + "' claims " + std::to_string(size) + " bytes but the file holds " +
                   std::to_string(file_size - offset) + " after its header";
        }
        if (id == "fmt ") {
            unsigned char format[16];
            if (size < sizeof format ||
                !readExactly(file, static_cast<long long>(offset), format, sizeof format)) {
                return "format chunk too short";
            }
            header.channels = static_cast<long long>(littleEndian(format + 2, 2));
            header.rate = static_cast<long long>(littleEndian(format + 4, 4));
            uint64_t bits = littleEndian(format + 14, 2);
            std::string problem = channelProblem(header);
            if (!problem.empty()) return problem;
            bytes_per_frame = static_cast<uint64_t>(header.channels) * ((bits + 7) / 8);
            have_format = true;
        } else if (id == "data") {
            if (!have_format) return "data before the format chunk";
            if (bytes_per_frame > 0) header.frames = static_cast<long long>(size / bytes_per_frame);
            return "";
        }
        offset += size + (size & 1);
    }
    return "";
}

std::string flacProblem(const ReadableFile &file, long long start, AudioHeader &header) {
    // The stream information block comes first: four bytes of block header, then 34 of data.
    unsigned char block[4 + 34];
    if (!readExactly(file, start + 4, block, sizeof block)) return "stream information cut short";
    if ((block[0] & 0x7f) != 0) return "no stream information block first";
    const unsigned char *info = block + 4;
    header.rate = (static_cast<long long>(info[10]) << 12) | (info[11] << 4) | (info[12] >> 4);
    header.channels = ((info[12] >> 1) & 7) + 1;
    uint64_t total = (static_cast<uint64_t>(info[13] & 0x0f) << 32) |
                     (static_cast<uint64_t>(info[14]) << 24) | (static_cast<uint64_t>(info[15]) << 16) |
                     (static_cast<uint64_t>(info[16]) << 8) | info[17];
    // Zero means the encoder did not say.
    header.frames = total == 0 ? -1 : static_cast<long long>(total);
    return channelProblem(header);
}

// The Ogg page at offset: its header and segment table. False when there is none.
struct OggPage {
    long long granule;
    uint32_t serial;
    long long header_size;
    long long body_size;
};

bool oggPageAt(const ReadableFile &file, long long offset, OggPage &page) {
    unsigned char bytes[27 + 255];
    long long got = file.readAt(offset, bytes, sizeof bytes);
    if (got < 27 || std::memcmp(bytes, "OggS", 4) != 0 || bytes[4] != 0) return false;
    int segments = bytes[26];
    if (got < 27 + segments) return false;
    page.granule = static_cast<long long>(littleEndian(bytes + 6, 8));
    page.serial = static_cast<uint32_t>(littleEndian(bytes + 14, 4));
    page.header_size = 27 + segments;
    page.body_size = 0;
    for (int i = 0; i < segments; i++) page.body_size += bytes[27 + i];
    return true;
}

// Where the next "OggS" at or after offset starts, or -1.
long long nextCapture(const ReadableFile &file, long long offset) {
    std::vector<unsigned char> buffer(65536);
    while (offset < file.getSize()) {
        long long got = file.readAt(offset, buffer.data(), static_cast<long long>(buffer.size()));
        if (got < 4) return -1;
        for (long long i = 0; i + 4 <= got; i++) {
            if (std::memcmp(&buffer[static_cast<size_t>(i)], "OggS", 4) == 0) return offset + i;
        }
        offset += got - 3;
    }
    return -1;
}

std::string oggProblem(const ReadableFile &file, bool is_sound, AudioHeader &header) {
    OggPage first{};
    if (!oggPageAt(file, 0, first)) return "first Ogg page cut short";
    // The identification header: packet type 1, "vorbis", version, channels, rate.
    unsigned char ident[16];
    if (!readExactly(file, first.header_size, ident, sizeof ident) || ident[0] != 1 ||
        std::memcmp(ident + 1, "vorbis", 6) != 0) {
        // Other codecs in Ogg are not decoded at all.
        header.format = "";
        return "";
    }
    header.format = "Ogg Vorbis";
    header.channels = ident[11];
    header.rate = static_cast<long long>(littleEndian(ident + 12, 4));
    std::string problem = channelProblem(header);
    if (!problem.empty() || !is_sound) return problem;

    // The length the decoder reports is the last sample position (granule) of each logical stream
    // in the file, however few bytes stand behind it: walk every page, resynchronising on the
    // capture pattern as the decoder does.
    std::map<uint32_t, long long> last_granule;
    long long offset = 0;
    while (offset >= 0 && offset < file.getSize()) {
        OggPage page{};
        if (!oggPageAt(file, offset, page)) {
            offset = nextCapture(file, offset + 1);
            continue;
        }
        // -1 marks a page on which no packet ends.
        if (page.granule >= 0) {
            long long &granule = last_granule[page.serial];
            if (page.granule > granule) granule = page.granule;
        }
        offset += page.header_size + page.body_size;
    }
    long long total = 0;
    for (const auto &stream : last_granule) {
        // Past every limit already: stop before the sum can overflow.
        total += std::min(stream.second, MAX_SOUND_SAMPLES * 1000);
        total = std::min(total, MAX_SOUND_SAMPLES * 1000);
    }
    header.frames = total;
    return "";
}

// Where a FLAC stream starts: after an ID3v2 tag, which the FLAC decoder skips.
long long flacStart(const ReadableFile &file) {
    unsigned char tag[10];
    if (!readExactly(file, 0, tag, sizeof tag) || std::memcmp(tag, "ID3", 3) != 0) return 0;
    long long size =
        ((tag[6] & 0x7f) << 21) | ((tag[7] & 0x7f) << 14) | ((tag[8] & 0x7f) << 7) | (tag[9] & 0x7f);
    return 10 + size + ((tag[5] & 0x10) ? 10 : 0);
}

std::string lengthProblem(const AudioHeader &header) {
    if (header.frames < 0) return "its header declares no length (a sound must)";
    if (header.rate > 0 && header.frames > MAX_SOUND_SECONDS * header.rate) {
        return "its header declares " + std::to_string(header.frames / header.rate) +
               " seconds; a sound is at most " + std::to_string(MAX_SOUND_SECONDS) +
               " seconds (play longer ones as music)";
    }
    if (header.frames > MAX_SOUND_SAMPLES / std::max(1LL, header.channels)) {
        return "its header declares " + std::to_string(header.frames) + " samples of " +
               std::to_string(header.channels) + " channels; a sound holds at most " +
               std::to_string(MAX_SOUND_SAMPLES) + " samples";
    }
    return "";
}

}  // namespace

std::string audioFileProblem(const ReadableFile &file, bool is_sound, AudioHeader *p_header) {
    AudioHeader header{"", 0, 0, -1};
    std::string problem;
    unsigned char magic[12] = {};
    long long got = file.readAt(0, magic, sizeof magic);
    long long flac_start = flacStart(file);
    unsigned char flac_magic[4] = {};
    bool flac = readExactly(file, flac_start, flac_magic, 4) && std::memcmp(flac_magic, "fLaC", 4) == 0;
    if (got == 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
        header.format = "WAV";
        problem = wavProblem(file, header);
    } else if (flac) {
        header.format = "FLAC";
        problem = flacProblem(file, flac_start, header);
    } else if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0) {
        problem = oggProblem(file, is_sound, header);
    }
    if (problem.empty() && is_sound && !header.format.empty()) problem = lengthProblem(header);
    // Music has no size limit: a file the checks cannot vouch for would have the decoder search all of
    // it for something to play (a minute for ten gigabytes that are not audio).
    if (problem.empty() && !is_sound && header.format.empty()) problem = "not a WAV, FLAC or Ogg Vorbis file";
    if (p_header) *p_header = header;
    return problem;
}

int openAudioFile(ReadableFile &file, const std::string &filename, long long limit, bool is_sound,
                  bool in_memory, const char *who) {
    LogManager &log = LogManager::getInstance();
    if (file.open(filename, limit) != 0 || (in_memory && file.readIntoMemory() != 0)) {
        log.writeLog("%s: Error! '%s' is %s.", who, filename.c_str(), file.getProblem().c_str());
        return -1;
    }
    std::string problem = audioFileProblem(file, is_sound);
    if (!problem.empty()) {
        log.writeLog("%s: Error! '%s': %s.", who, filename.c_str(), problem.c_str());
        return -1;
    }
    return 0;
}

}  // namespace zk
