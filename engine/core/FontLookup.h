#pragma once

#include <string>
#include <vector>

namespace zk {

// The folder of the running program, or "" when the system does not say.
std::string programFolder();
// The folder the engine's data files (the default font and its licence) were installed to: the
// one a program noted (see noteInstalledDataFolder), else the one the engine was configured with.
std::string installedDataFolder();
// Notes where the install the program was built against keeps the engine's data. A program built
// with the CMake package does this by itself, before main (see GameManager.h), so that an install
// put somewhere else than the engine was configured for is still found. Returns 0.
int noteInstalledDataFolder(const char *folder);
// Where a font file called name is looked for, in order: name as given (so relative to the working
// directory), beside the program, in the data folder of an installation the program sits in
// (program_folder/../share/zelkor), and in data_folder. An absolute name is only itself; empty
// folders are left out, and a place is listed once.
std::vector<std::string> fontFilePlaces(const std::string &name, const std::string &program_folder,
                                        const std::string &data_folder);
// The first of places that is a readable regular file, or "" when none is.
std::string firstReadableFile(const std::vector<std::string> &places);

}  // namespace zk
