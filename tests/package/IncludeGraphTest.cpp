// The script that keeps the engine's folders in layers: it prints the folder graph, and fails on a
// cycle or on an include the layer lists do not allow, which CI would then report.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>  // mkdir
#include <sys/wait.h>  // WEXITSTATUS

#include <cstdlib>  // std::system
#include <string>

namespace {

// Runs the script on root; returns its exit status, with what it printed in output.
int includeGraph(const std::string &root, std::string &output) {
    const std::string command =
        "python3 " + zktest::sourcePath("scripts/include-graph.py") + " " + root + " >graph.txt 2>&1";
    int status = std::system(command.c_str());
    output = zktest::readFile("graph.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeTree(const std::string &root, const std::string &b_includes) {
    for (const char *folder : {"", "/core", "/world", "/world/sub"}) mkdir((root + folder).c_str(), 0755);
    zktest::writeFile(root + "/core/Vector.h", "#pragma once\n");
    zktest::writeFile(root + "/world/Object.h", "#pragma once\n#include \"Vector.h\"\n#include <string>\n");
    zktest::writeFile(root + "/world/sub/Inner.h", "#pragma once\n#include \"Object.h\"\n");
    zktest::writeFile(root + "/core/Vector.cpp", "#include \"Vector.h\"\n" + b_includes);
}

}  // namespace

TEST(IncludeGraph, TheEngineHasNoCycleBetweenItsFolders) {
    std::string output;
    EXPECT_EQ(0, includeGraph(zktest::sourcePath("engine"), output)) << output;
    EXPECT_NE(std::string::npos, output.find("world -> core")) << output;
    EXPECT_EQ(std::string::npos, output.find("cycle")) << output;
}

TEST(IncludeGraph, ACycleFailsAndIsNamedWithTheFilesThatMakeIt) {
    std::string output;
    writeTree("layers", "");
    EXPECT_EQ(0, includeGraph("layers", output)) << output;
    // A subfolder is a folder of its own, and may include from its parent.
    EXPECT_EQ("world -> core (1)\nworld/sub -> world (1)\n", output);

    writeTree("circle", "#include \"Object.h\"\n");
    EXPECT_EQ(1, includeGraph("circle", output)) << output;
    EXPECT_NE(std::string::npos, output.find("cycle: core -> world -> core")) << output;
    EXPECT_NE(std::string::npos, output.find("core/Vector.cpp")) << output;
}

// A parent that includes from its subfolder, which includes from the parent, is a circle too.
TEST(IncludeGraph, AParentAndItsSubfolderInACircleFail) {
    std::string output;
    writeTree("nested", "");
    zktest::writeFile("nested/world/Object.cpp", "#include \"Object.h\"\n#include \"Inner.h\"\n");
    EXPECT_EQ(1, includeGraph("nested", output)) << output;
    EXPECT_NE(std::string::npos, output.find("cycle: world -> world/sub -> world")) << output;
}

// The layers are the CMakeLists.txt's ZK_USES_ lists: an include from a folder the list does not
// name fails, with the file and line, even without a cycle; a listed subfolder allows that
// subfolder alone.
TEST(IncludeGraph, AnIncludeTheFoldersListDoesNotAllowFails) {
    std::string output;
    mkdir("uses", 0755);
    writeTree("uses/engine", "");
    mkdir("uses/engine/platform", 0755);
    mkdir("uses/engine/platform/backend", 0755);
    mkdir("uses/engine/platform/window", 0755);
    zktest::writeFile("uses/engine/platform/backend/Source.h", "#pragma once\n#include \"Vector.h\"\n");
    zktest::writeFile("uses/engine/platform/window/Window.h", "#pragma once\n#include \"Source.h\"\n");
    zktest::writeFile("uses/engine/world/Object.cpp", "#include \"Object.h\"\n#include \"Source.h\"\n");
    const std::string lists = "set(ZK_USES_platform core)\nset(ZK_USES_world core platform/backend)\n";
    zktest::writeFile("uses/CMakeLists.txt", lists);
    EXPECT_EQ(0, includeGraph("uses/engine", output)) << output;

    zktest::writeFile("uses/engine/world/Object.cpp",
                      "#include \"Object.h\"\n#include \"Source.h\"\n#include \"Window.h\"\n");
    EXPECT_EQ(1, includeGraph("uses/engine", output)) << output;
    EXPECT_NE(std::string::npos,
              output.find("not allowed: world/Object.cpp:3 includes Window.h from platform/window "
                          "(ZK_USES_world: core platform/backend)"))
        << output;
    EXPECT_EQ(std::string::npos, output.find("cycle")) << output;

    // Without the list, world may include from core only.
    zktest::writeFile("uses/CMakeLists.txt", "set(ZK_USES_world core)\n");
    EXPECT_EQ(1, includeGraph("uses/engine", output)) << output;
    EXPECT_NE(std::string::npos, output.find("world/Object.cpp:2 includes Source.h from platform/backend"))
        << output;
}
