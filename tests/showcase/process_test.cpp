// The showcase as a process: started where there is no archive, it ends at once with status 1
// and one line that names the archive, the folder and the reason.
#include <gtest/gtest.h>

#include <algorithm>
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

#ifdef KESTOVA_SHOWCASE_EXE
struct Ran {
    int status = -1;
    std::string output;
};

// Runs the showcase with `arguments` where there is no screen at all, stdout and stderr together.
Ran RunShowcase(std::string const& arguments)
{
    std::string command = "SDL_VIDEODRIVER=dummy '" KESTOVA_SHOWCASE_EXE "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    Ran ran;
    if (!pipe)
        return ran;
    std::array<char, 256> chunk {};
    while (std::fgets(chunk.data(), chunk.size(), pipe))
        ran.output += chunk.data();
    int const status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}
#endif

TEST(ShowcaseProcess, HelpListsTheStartOptionsAndThePlayerKeys)
{
#ifndef KESTOVA_SHOWCASE_EXE
    GTEST_SKIP() << "built without the window display";
#else
    Ran const help = RunShowcase("--help");
    EXPECT_EQ(help.status, 0);
    for (char const* part : { "--at", "--frame", "--speed", "--paused", "Space", "Shift+Right", "Page Down", "Home", "F1" })
        EXPECT_NE(help.output.find(part), std::string::npos) << part;
#endif
}

TEST(ShowcaseProcess, UsageErrorsEndWithStatusTwoAndOneLine)
{
#ifndef KESTOVA_SHOWCASE_EXE
    GTEST_SKIP() << "built without the window display";
#else
    for (char const* arguments : { "--speed 8", "--speed 0.1", "--at -3", "--at 2 --frame 5", "--frame x", "--colour" }) {
        Ran const ran = RunShowcase(arguments);
        EXPECT_EQ(ran.status, 2) << arguments;
        EXPECT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), 1) << arguments << ": " << ran.output;
        EXPECT_EQ(ran.output.rfind("showcase: ", 0), 0u) << ran.output;
    }
#endif
}

}
