// showcase-record --exec always ends, and ends its program: one that sends nothing for the
// --wait-limit in real time (one not built on the library that sleeps, one that pauses, one whose
// child keeps its frame stream open) is ended with every process of its group, and the run fails
// in one line with no output written or replaced; a recorder stopped by a signal takes its
// program's group with it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "recorder_process.h"

extern char** environ;

namespace kestova::recorder::testing {
namespace {

namespace fs = std::filesystem;

// Whether process `pid` is gone: no such process, or one that has ended and waits to be reaped.
bool Ended(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return true;
    std::string const stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    auto const after_name = stat.rfind(')');
    return after_name == std::string::npos || stat.substr(after_name, 4) == ") Z ";
}

// Waits up to 30 s for `done`.
template<typename Done> bool Eventually(Done done)
{
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
}

TEST(WaitLimit, EndsAProgramThatSendsNothingWithItsGroupAndWritesNothing)
{
    TempDir scratch, outputs;
    std::string const program = Quote(RECORDED_PROGRAM_EXE), pid_file = scratch / "kept.pid";
    struct Case {
        std::string exec;
        std::string shown;   // the program as the line names it
        std::string awaited; // what the recorder waited for; "" when that depends on how fast the program runs
    };
    Case const cases[] = {
        { "/bin/sleep -- 1000", "'/bin/sleep'", "its first frame" },
        { program + " -- pause", program, "" },
        { program + " -- fork " + Quote(pid_file), program, "" },
    };
    std::string const trace = outputs / "run.trace";
    for (auto const& c : cases) {
        SCOPED_TRACE(c.exec);
        WriteFile(trace, "old\n");
        auto const run = RunRecorder("--wait-limit 1 --trace " + Quote(trace) + " --png " + Quote(outputs / "last.png") + " --pictures "
            + Quote(outputs / "run.pictures") + " --exec " + c.exec);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err.rfind("showcase-record: " + c.shown + " sent nothing for 1 s while the recorder waited for " + c.awaited, 0), 0u) << run.err;
        EXPECT_TRUE(run.err.ends_with("; ended it (--wait-limit sets the limit)\n")) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(ReadFile(trace), "old\n");
        std::vector<std::string> left;
        for (auto const& entry : fs::directory_iterator(outputs.path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string> { "run.trace" });
    }
    // The process that kept the stream open, and took no SIGTERM, is ended too.
    pid_t const kept = static_cast<pid_t>(std::atoi(ReadFile(pid_file).c_str()));
    ASSERT_GT(kept, 0);
    EXPECT_TRUE(Eventually([&] { return Ended(kept); }));
}

// Whether `pid` has taken its frame stream (the descriptor named in its environment, made
// close-on-exec once the program has opened its link to the recorder).
bool LinkOpened(pid_t pid)
{
    std::string const proc = "/proc/" + std::to_string(pid);
    std::string const environment = ReadFile(proc + "/environ");
    std::string const name = "KESTOVA_RECORD_FD=";
    auto const at = environment.find(name);
    if (at == std::string::npos)
        return false;
    std::string const info = ReadFile(proc + "/fdinfo/" + std::to_string(std::atoi(environment.c_str() + at + name.size())));
    auto const flags = info.find("flags:");
    return flags != std::string::npos && (std::strtoul(info.c_str() + flags + 6, nullptr, 8) & O_CLOEXEC) != 0;
}

// The program runs in a process group of its own, which a signal at the terminal does not reach:
// the recorder passes it on. A recorder killed outright, which can pass on nothing, takes its
// program with it all the same.
TEST(StoppedRecorder, EndsItsProgram)
{
    std::string const exe = SHOWCASE_RECORD_EXE, program = RECORDED_PROGRAM_EXE;
    for (int const signal : { SIGTERM, SIGKILL }) {
        SCOPED_TRACE(signal);
        char const* argv[] = { exe.c_str(), "--trace", "/dev/null", "--exec", program.c_str(), "--", "pause", nullptr };
        pid_t recorder = 0;
        ASSERT_EQ(::posix_spawn(&recorder, exe.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        std::string const children = "/proc/" + std::to_string(recorder) + "/task/" + std::to_string(recorder) + "/children";
        bool const started = Eventually([&] { return !ReadFile(children).empty(); });
        pid_t const child = static_cast<pid_t>(std::atoi(ReadFile(children).c_str()));
        bool const linked = started && Eventually([&] { return LinkOpened(child); });
        ::kill(recorder, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(recorder, &status, 0), recorder);
        ASSERT_TRUE(started) << "the program did not start";
        ASSERT_TRUE(linked) << "the program did not open its frame stream";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(Eventually([&] { return Ended(child); }));
    }
}

}
}
