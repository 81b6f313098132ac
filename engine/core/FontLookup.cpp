#include "FontLookup.h"

#include <algorithm>   // std::find
#include <filesystem>  // std::filesystem::path, is_regular_file
#include <fstream>

#if defined(__APPLE__)
#include <mach-o/dyld.h>  // _NSGetExecutablePath
#elif defined(_WIN32)
#include <windows.h>  // GetModuleFileNameA
#endif

#ifndef ZK_DATA_DIR
#define ZK_DATA_DIR "/usr/local/share/zelkor"
#endif

namespace zk {

namespace fs = std::filesystem;

std::string programFolder() {
    std::error_code error;
#if defined(__APPLE__)
    char buffer[4096];
    uint32_t size = sizeof buffer;
    if (_NSGetExecutablePath(buffer, &size) != 0) return "";
    fs::path program = fs::canonical(buffer, error);
#elif defined(_WIN32)
    char buffer[MAX_PATH];
    DWORD size = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (size == 0 || size == MAX_PATH) return "";
    fs::path program(std::string(buffer, size));
#else
    fs::path program = fs::read_symlink("/proc/self/exe", error);
#endif
    if (error || program.empty()) return "";
    return program.parent_path().string();
}

namespace {

std::string &notedDataFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string installedDataFolder() {
    const std::string &noted = notedDataFolder();
    return noted.empty() ? ZK_DATA_DIR : noted;
}

int noteInstalledDataFolder(const char *folder) {
    notedDataFolder() = folder ? folder : "";
    return 0;
}

std::vector<std::string> fontFilePlaces(const std::string &name, const std::string &program_folder,
                                        const std::string &data_folder) {
    std::vector<std::string> places;
    auto add = [&places](const fs::path &place) {
        std::string text = place.lexically_normal().string();
        if (std::find(places.begin(), places.end(), text) == places.end()) places.push_back(text);
    };
    add(name);
    if (name.empty() || fs::path(name).is_absolute()) return places;
    // The bundled tilesets are installed in a folder of their own, where a bare name finds them.
    const fs::path file(name);
    const bool bare_tileset = !file.has_parent_path() && file.extension() == ".png";
    if (!program_folder.empty()) {
        add(fs::path(program_folder) / name);
        // A game installed into the same prefix as the engine finds the engine's data however
        // the prefix was moved after the engine was built.
        add(fs::path(program_folder) / ".." / "share" / "zelkor" / name);
        if (bare_tileset) add(fs::path(program_folder) / ".." / "share" / "zelkor" / "tilesets" / name);
    }
    if (!data_folder.empty()) {
        add(fs::path(data_folder) / name);
        if (bare_tileset) add(fs::path(data_folder) / "tilesets" / name);
    }
    return places;
}

std::string firstReadableFile(const std::vector<std::string> &places) {
    for (const std::string &place : places) {
        std::error_code error;
        // A folder opens as a stream on some systems, so ask for a regular file first.
        if (!fs::is_regular_file(place, error)) continue;
        if (std::ifstream(place, std::ios::binary).good()) return place;
    }
    return "";
}

}  // namespace zk
