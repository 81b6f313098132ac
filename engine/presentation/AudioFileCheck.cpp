/*
 * Walks the chunks of a RIFF/WAVE file by their headers, without reading the samples, and answers
 * with the first problem found. audioFileProblem first settles that the path is a readable regular
 * file, then passes the open stream and its size to wavProblem and puts the file name before any
 * answer. An empty string means no objection, which is also the result for other formats and
 * truncated headers.
 */
#include "AudioFileCheck.h"

#include <cstdint>  // uint32_t
#include <filesystem>
#include <fstream>

namespace zk {

namespace {

// Takes at most 4 bytes, last one first: 44 AC 00 00 (hex) gives 0xAC44, or 44100.
uint32_t littleEndian(const unsigned char *bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--) value = (value << 8) | bytes[i];
    return value;
}

// The channel counts the audio device has a sample format for; any other count decodes but
// can never be played.
bool playableChannelCount(uint32_t channels) {
    return channels == 1 || channels == 2 || channels == 4 || channels == 6 || channels == 7 || channels == 8;
}

std::string wavProblem(std::ifstream &file, uint64_t file_size) {
    unsigned char riff[12];
    if (!file.read(reinterpret_cast<char *>(riff), sizeof riff)) return "";
    if (std::string(reinterpret_cast<char *>(riff), 4) != "RIFF" ||
        std::string(reinterpret_cast<char *>(riff) + 8, 4) != "WAVE") {
        return "";
    }
    uint64_t offset = sizeof riff;
    bool have_format = false;
    unsigned char chunk[8];
    // This bound also keeps file_size - offset below from wrapping around.
    while (offset + sizeof chunk <= file_size) {
        // Seeks from the start, as skipped chunks are never read and a format chunk only in part.
        file.seekg(static_cast<std::streamoff>(offset));
        if (!file.read(reinterpret_cast<char *>(chunk), sizeof chunk)) return "";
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
            if (size < sizeof format || !file.read(reinterpret_cast<char *>(format), sizeof format)) {
                return "format chunk too short";
            }
            uint32_t channels = littleEndian(format + 2, 2);
            uint32_t rate = littleEndian(format + 4, 4);
            if (!playableChannelCount(channels)) {
                return std::to_string(channels) + " channels cannot be played (1, 2, 4, 6, 7 or 8)";
            }
            if (rate == 0) return "sample rate 0";
            have_format = true;
        } else if (id == "data") {
            // The walk ends at the first data chunk, so whatever follows it goes unchecked.
            return have_format ? "" : "data before the format chunk";
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        offset += size + (size & 1);
    }
    return "";
}

}  // namespace

std::string audioFileProblem(const std::string &filename) {
    std::error_code error;
    if (!std::filesystem::exists(filename, error)) return "'" + filename + "' does not exist";
    if (!std::filesystem::is_regular_file(filename, error)) return "'" + filename + "' is not a regular file";
    uint64_t file_size = std::filesystem::file_size(filename, error);
    if (error) return "cannot read the size of '" + filename + "'";
    std::ifstream file(filename, std::ios::binary);
    if (!file.is_open()) return "cannot open '" + filename + "'";
    std::string problem = wavProblem(file, file_size);
    return problem.empty() ? "" : "'" + filename + "': " + problem;
}

}  // namespace zk
