// The showcase as a process: started where there is no archive (or pointed at a folder without
// one), it ends at once with status 1 and one line that names the archive, the folder and the
// reason; a data folder that cannot be entered is named.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the shell command and gathers its standard output and error.
Outcome RunCommand(std::string const& command)
{
    Outcome outcome;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 256> chunk {};
    while (std::fgets(chunk.data(), chunk.size(), pipe))
        outcome.output += chunk.data();
    int const status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(ShowcaseProcess, WithoutAnArchiveEndsAtOnceWithStatusOneAndOneLine)
{
#ifndef KESTOVA_SHOWCASE_EXE
    GTEST_SKIP() << "built without the window display";
#else
    auto dir = fs::temp_directory_path() / ("kestova-empty-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The dummy video driver stands in for a screen, so the test needs no X server.
    std::string const showcase = "SDL_VIDEODRIVER=dummy '" KESTOVA_SHOWCASE_EXE "'";
    std::string const missing = "showcase: cannot open the archive KESTOVA.KVX in " + dir.string() + ": it is missing\n";
    struct Case {
        std::string command;
        int status;
        std::string output;
    };
    Case const cases[] = {
        { "cd '" + dir.string() + "' && " + showcase, 1, missing },
        { "cd / && " + showcase + " -C '" + dir.string() + "'", 1, missing },
        { showcase + " -C /nonexistent-kestova", 1, "showcase: cannot enter data folder '/nonexistent-kestova': No such file or directory\n" },
        { showcase + " --frobnicate", 2, "showcase: The following argument was not expected: --frobnicate (see --help)\n" },
        { showcase + " -C / --shipped", 2, "showcase: --directory excludes --shipped (see --help)\n" },
    };
    for (auto const& c : cases) {
        auto const outcome = RunCommand(c.command);
        EXPECT_EQ(outcome.status, c.status) << c.command;
        EXPECT_EQ(outcome.output, c.output) << c.command;
    }
    fs::remove_all(dir);
#endif
}

}
