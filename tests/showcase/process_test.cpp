// The showcase as a process: started where there is no archive (or pointed at a folder without
// one), it ends at once with status 1 and one line that names the archive, the folder and the
// reason; a data folder that cannot be entered is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    // Each wrong value is named in words, whatever the number parser would have made of it. An
    // --at is read as the go-to field reads a moment, in its words.
    std::string const not_at = ": not a time, frame or marker: 61.4 (seconds), #2311 (a frame) or a marker (WipeTour1, BoxGrow:2) (see --help)\n";
    std::string const frame = "showcase: --frame must be a frame number, 0 or more (see --help)\n";
    std::string const speed = "showcase: --speed must be a number from 0.25 to 4 (see --help)\n";
    std::string const data = "-C '" KESTOVA_DATA_DIR "' ";
    struct Case {
        std::string arguments, output;
    };
    Case const cases[] = {
        { "--frame -3", frame },
        { "--frame 99999999999999999999", frame },
        { "--frame 2.5", frame },
        { "--at -1", "showcase: --at -1" + not_at },
        { "--at 3m", "showcase: --at 3m" + not_at },
        { "--at 1" + std::string(400, '0'), "showcase: --at 1" + std::string(400, '0') + not_at },
        { "--at '#x'", "showcase: --at #x: a frame is #N, N counting from 0 (see --help)\n" },
        { "--at BoxGrow:0", "showcase: --at BoxGrow:0: a marker is NAME or NAME:N, N counting from 1 (see --help)\n" },
        { "--speed nan", speed },
        { "--speed 1e400", speed },
        { "-C ''", "showcase: --directory needs a name (see --help)\n" },
        // What the run lacks, as the go-to field says it; a name shown escaped.
        { data + "--at Nope", "showcase: --at Nope: no marker of that name in the run (see --help)\n" },
        { data + "--at nan", "showcase: --at nan: no marker of that name in the run (see --help)\n" },
        { data + "--at BoxGrow:20", "showcase: --at BoxGrow:20: the marker comes 10 times only (see --help)\n" },
        { data + "--at Finale:2", "showcase: --at Finale:2: the marker comes once only (see --help)\n" },
        { data + "--at \"$(printf 'Wipe\\033[31mTour')\"", "showcase: --at Wipe\\x1b[31mTour: no marker of that name in the run (see --help)\n" },
        { data + "--at 1e9", "showcase: --at 1e9: past the end of the run (104.194 s) (see --help)\n" },
        { data + "--at '#4467'", "showcase: --at #4467: past the end of the run (frames 0 to 4466) (see --help)\n" },
        { data + "--frame 4467", "showcase: --frame 4467 is past the end of the run (frames 0 to 4466) (see --help)\n" },
    };
    for (auto const& c : cases) {
        Ran const ran = RunShowcase(c.arguments);
        EXPECT_EQ(ran.status, 2) << c.arguments;
        EXPECT_EQ(ran.output, c.output) << c.arguments;
    }
    // A marker by name or label in any case, a frame and a time with its unit are starts of the
    // run: the showcase goes on to open its window, which no screen here has.
    for (char const* at : { "wipetour1", "Wipetour1", "FINALE", "finale", "'wipe tour 2'", "boxgrow:3", "'#2311'", "61.4s" }) {
        Outcome const outcome = RunCommand("cd '" KESTOVA_DATA_DIR "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '" KESTOVA_SHOWCASE_EXE
                                           "' --at "
            + std::string(at));
        EXPECT_EQ(outcome.status, 1) << at << ": " << outcome.output;
        EXPECT_EQ(outcome.output.rfind("showcase: no display available", 0), 0u) << at << ": " << outcome.output;
    }
#endif
}

// A person at a terminal, started where the data files are not, is told how to name them;
// the hint's --shipped then plays the build's own data files.
TEST(ShowcaseProcess, AtATerminalAMissingArchiveComesWithAHintThatWorks)
{
#ifndef KESTOVA_SHOWCASE_EXE
    GTEST_SKIP() << "built without the window display";
#else
    int const terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    std::string const side = ::ptsname(terminal);
    // Held open here too, so that what the showcase wrote stays to be read after it ended.
    int const held = ::open(side.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    auto dir = fs::temp_directory_path() / ("kestova-hint-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int const status = std::system(("cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy '" KESTOVA_SHOWCASE_EXE "' 2>'" + side + "'").c_str());
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    std::string shown;
    char chunk[256];
    for (ssize_t got; (got = ::read(terminal, chunk, sizeof chunk)) > 0;)
        shown.append(chunk, static_cast<std::size_t>(got));
    ::close(held);
    ::close(terminal);
    shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(shown,
        "showcase: cannot open the archive KESTOVA.KVX in " + dir.string() + ": it is missing\n"
        "showcase: hint: -C FOLDER names the folder that holds KESTOVA.KVX and shade.ary; --shipped plays those that came with showcase\n");
    fs::remove_all(dir);

    // Played from the build tree, nothing installed: the run is found and measured.
    Outcome const shipped = RunCommand("cd / && SDL_VIDEODRIVER=dummy '" KESTOVA_SHOWCASE_EXE "' --shipped --at 1e9");
    EXPECT_EQ(shipped.status, 2);
    EXPECT_EQ(shipped.output, "showcase: --at 1e9: past the end of the run (104.194 s) (see --help)\n");
#endif
}

// Images of the archive that do not read are named in one line, once, and the run plays on to
// its end as the script plays it (status 0); an archive whose six images read says nothing.
TEST(ShowcaseProcess, ImagesThatDoNotReadAreNamedInOneLine)
{
#ifndef KESTOVA_SHOWCASE_EXE
    GTEST_SKIP() << "built without the window display";
#else
    auto dir = fs::temp_directory_path() / ("kestova-damaged-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(KESTOVA_DATA_DIR "/shade.ary", dir / "shade.ary", fs::copy_options::overwrite_existing);
    std::string const shipped = [] {
        std::ifstream in(KESTOVA_DATA_DIR "/KESTOVA.KVX", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    struct Case {
        char const* name;
        std::string archive;
        std::string said;
    };
    Case const cases[] = {
        { "empty", "", "showcase: KESTOVA.KVX: images 1, 2, 3, 4, 5, 6 did not read: empty file, not an image archive\n" },
        { "nothing but its first byte", std::string(1, '\0'), "showcase: KESTOVA.KVX: images 1, 2, 3, 4, 5, 6 did not read: the archive holds 0 images\n" },
        { "shipped", shipped, "" },
    };
    for (auto const& c : cases) {
        std::ofstream(dir / "KESTOVA.KVX", std::ios::binary | std::ios::trunc) << c.archive;
        // Started at the end, the run is over at once.
        auto const outcome = RunCommand("SDL_VIDEODRIVER=dummy '" KESTOVA_SHOWCASE_EXE "' -C '" + dir.string() + "' --at 104");
        EXPECT_EQ(outcome.status, 0) << c.name;
        EXPECT_EQ(outcome.output, c.said) << c.name;
    }
    fs::remove_all(dir);
#endif
}

// Where no window can be opened, the showcase fails (status 1, one line): the way
// tools/run-showcase.sh tells to record instead.
TEST(ShowcaseProcess, WithoutAnyDisplayFailsWithOneLine)
{
#ifndef KESTOVA_SHOWCASE_EXE
    GTEST_SKIP() << "built without the window display";
#else
    Outcome const outcome = RunCommand("cd '" KESTOVA_DATA_DIR "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '" KESTOVA_SHOWCASE_EXE "'");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output.rfind("showcase: no display available", 0), 0u) << outcome.output;
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
#endif
}

// Help that never reached standard output (a full disk, a closed pipe) is a failure, as in the tools.
TEST(ShowcaseProcess, HelpThatCannotBeWrittenIsAFailure)
{
#ifndef KESTOVA_SHOWCASE_EXE
    GTEST_SKIP() << "built without the window display";
#else
    Outcome const full = RunCommand("{ SDL_VIDEODRIVER=dummy '" KESTOVA_SHOWCASE_EXE "' --help 2>&1 >/dev/full; }");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.output, "showcase: cannot write standard output: No space left on device\n");
    Outcome const closed = RunCommand("{ SDL_VIDEODRIVER=dummy '" KESTOVA_SHOWCASE_EXE "' --help 2>&1 >&-; }");
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.output, "showcase: cannot write standard output: Bad file descriptor\n");
#endif
}

// tools/run-showcase.sh tells what it does before it installs or builds anything.
TEST(RunShowcaseScript, HelpSaysWhatItDoesAndAWrongArgumentIsAUsageError)
{
    std::string const script = "'" KESTOVA_TESTS_DIR "/../tools/run-showcase.sh'";
    Outcome const help = RunCommand(script + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: tools/run-showcase.sh [--help]\n", 0), 0u) << help.output;
    for (char const* part : { "cmake --install build", "build/showcase.gif", "KESTOVA_JOBS" })
        EXPECT_NE(help.output.find(part), std::string::npos) << part;
    struct Case {
        std::string arguments, output;
    };
    Case const cases[] = {
        { "--frobnicate", "run-showcase.sh: unknown argument '--frobnicate' (see --help)\n" },
        { "--help more", "run-showcase.sh: unknown argument 'more' (see --help)\n" },
    };
    for (auto const& c : cases) {
        Outcome const wrong = RunCommand(script + " " + c.arguments);
        EXPECT_EQ(wrong.status, 2) << c.arguments;
        EXPECT_EQ(wrong.output, c.output) << c.arguments;
    }
}

}
