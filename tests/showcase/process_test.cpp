// The showcase as a process: started where there is no archive, it ends at once with status 1
// and one line that names the archive, the folder and the reason.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ShowcaseProcess, WithoutAnArchiveEndsAtOnceWithStatusOneAndOneLine)
{
#ifndef KESTOVA_SHOWCASE_EXE
    GTEST_SKIP() << "built without the window display";
#else
    auto dir = fs::temp_directory_path() / ("kestova-empty-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The dummy video driver stands in for a screen, so the test needs no X server.
    std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy '" KESTOVA_SHOWCASE_EXE "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> chunk {};
    while (std::fgets(chunk.data(), chunk.size(), pipe))
        output += chunk.data();
    int status = ::pclose(pipe);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output, "showcase: cannot open the archive KESTOVA.KVX in " + dir.string() + ": it is missing\n");
#endif
}

}
