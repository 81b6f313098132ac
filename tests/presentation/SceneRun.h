#pragma once

#include "TestSupport.h"

#include <cstdlib>  // std::system
#include <string>
#include <unistd.h>  // getcwd
#include <stdlib.h>  // mkdtemp

namespace zktest {

// A folder of its own for one run of the scene program, with a configuration that starts with
// first_lines (the first value of a key wins).
inline std::string sceneFolder(const std::string &first_lines) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return "";
    char name[] = "scene-XXXXXX";
    if (!mkdtemp(name)) return "";
    std::string folder = std::string(cwd) + "/" + name;
    writeFile(folder + "/zk-config.txt",
              first_lines + "random_seed:7,\nfont_file:" + sourcePath("zk-font.ttf") + ",\n");
    return folder;
}

// Runs the scene program for steps steps in folder, with its screen text in screen.txt. Returns the
// program's exit status.
inline int runScene(const std::string &folder, int steps, const std::string &environment = "") {
    std::string command = "cd '" + folder + "' && " + environment + " ZELKOR_CONFIG=zk-config.txt ZELKOR_SCREEN=screen.txt " +
                          ZK_SCENE + " " + std::to_string(steps) + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

}  // namespace zktest
