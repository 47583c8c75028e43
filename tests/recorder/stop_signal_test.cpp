// A recorder stopped by SIGINT (Ctrl-C) or SIGTERM while it writes leaves no temporary file
// behind and ends with that signal, as a shell expects (status 130 or 143).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "recorder_process.h"

// Starts the real recorder as a child process, waits until a hidden file shows that writing has
// begun, sends the signal and reaps the child. The exit status and the emptied directory are then
// checked, once for each signal. The child inherits this process's environment through the
// variable declared here.
extern char** environ;

namespace kestova::recorder {
namespace {

using namespace testing;

bool HoldsAHiddenFile(std::filesystem::path const& dir)
{
    // The iterator leaves out "." and "..", so a leading dot can only belong to a real entry.
    for (auto const& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().front() == '.')
            return true;
    return false;
}

class StopSignal : public ::testing::TestWithParam<int> { };

TEST_P(StopSignal, RemovesTheTemporaryFilesAndEndsWithTheSignal)
{
    TempDir dir;
    std::string const exe = SHOWCASE_RECORD_EXE;
    std::string const data = KESTOVA_DATA_DIR;
    std::string const gif = dir / "run.gif";
    std::string const trace = dir / "run.trace";
    char const* argv[] = { exe.c_str(), "-C", data.c_str(), "--gif", gif.c_str(), "--trace", trace.c_str(), nullptr };
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // The outputs are opened before the run: their temporary files appear at once.
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!HoldsAHiddenFile(dir.path()) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Only noted here and asserted after waitpid, so that the child is stopped and reaped even
    // when no file appeared within 20 seconds.
    bool const seen = HoldsAHiddenFile(dir.path());
    ::kill(pid, GetParam());
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(seen) << "no temporary file appeared";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        GTEST_SKIP() << "the run ended before the signal came";
    // The child must die of the signal itself: an ordinary exit with status 130 would fail here,
    // as that number is only the shell's way to report SIGINT (128 + 2).
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM),
    [](auto const& test) { return std::string(test.param == SIGINT ? "Sigint" : "Sigterm"); });

}
}
