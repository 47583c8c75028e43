// A recorder stopped by SIGINT (Ctrl-C) or SIGTERM while it writes leaves no temporary file
// behind and ends with that signal, as a shell expects (status 130 or 143). What a SIGKILL
// leaves, the next run writing the same output removes, once no living process owns it, and
// nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "recorder_process.h"
#include "programs/common/output_file.h"
#include "programs/common/temporary_files.h"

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

namespace fs = std::filesystem;

// The hidden entries of `dir`, by name.
std::vector<std::string> HiddenEntries(fs::path const& dir)
{
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().front() == '.')
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Leftovers, ThoseOfAKilledRecorderAreRemovedByTheNextRunOfTheSameOutputs)
{
    TempDir dir;
    fs::create_directories(dir.path() / "frames");
    std::string const exe = SHOWCASE_RECORD_EXE;
    std::string const data = KESTOVA_DATA_DIR;
    std::string const gif = dir / "run.gif";
    std::string const frames = dir / "frames";
    char const* argv[] = { exe.c_str(), "-C", data.c_str(), "--gif", gif.c_str(), "--frames", frames.c_str(), nullptr };
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((HiddenEntries(dir.path()).empty() || HiddenEntries(frames).empty()) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    auto const left = HiddenEntries(dir.path());
    auto const staged = HiddenEntries(frames);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_EQ(left[0].rfind(".run.gif.partial-", 0), 0u) << left[0];
    EXPECT_EQ(staged[0].rfind(".staging.partial-", 0), 0u) << staged[0];

    auto const again = RunRecorder("-C '" + data + "' --to WipeColumnsInward1 --gif '" + gif + "' --frames '" + frames + "'");
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.err,
        "showcase-record: removed " + (dir / left[0]) + ", left by a run that was stopped\n"
        "showcase-record: removed " + frames + "/" + staged[0] + ", left by a run that was stopped\n");
    EXPECT_TRUE(HiddenEntries(dir.path()).empty());
    EXPECT_TRUE(HiddenEntries(frames).empty());
    EXPECT_TRUE(fs::exists(gif));
}

std::vector<std::string> g_told;
void Tell(std::string const& path) { g_told.push_back(fs::path(path).filename().string()); }

// Only names of the exact pattern of the same output, of the same kind, whose lock no living
// process holds, go; each is told. A user's own file that merely looks like a temporary one
// (`.run.gif.AbC123`) is never taken.
TEST(Leftovers, OnlyUnownedEntriesOfTheOutputsOwnPatternAndKindGo)
{
    TempDir dir;
    TempDir elsewhere;
    WriteFile(elsewhere / "kept", "a file a link points at");
    for (char const* name : { ".run.gif.partial-AbC123", ".run.gif.AbC123", ".run.gif.partial-AbC12", ".run.gif.partial-AbC1234",
             ".run.gif.partial-AbC-23", ".other.gif.partial-AbC123", "run.gif.partial-AbC123", ".run.gif.partial-AbC123.XyZ789",
             ".staging.partial-FileAB", ".staging.Old456", "foo" })
        WriteFile(dir / name, "bytes");
    WriteFile(dir / ".run.gif.EmptyA", "");
    fs::create_symlink(elsewhere / "kept", dir / ".run.gif.partial-Link12");
    fs::create_directory(dir / ".run.gif.partial-Fold12");
    fs::create_directory(dir / ".staging.partial-Old123");
    WriteFile(dir / ".staging.partial-Old123/frame-000001.png", "a frame");
    fs::create_directory(dir / ".staging.OldDir");
    WriteFile(dir / ".staging.OldDir/frame-000001.png", "a user's frame");
    fs::create_directory(dir / ".staging.partial-Sub123");
    fs::create_directory(dir / ".staging.partial-Sub123/inner");
    fs::create_symlink(dir / ".staging.partial-Old123", dir / ".staging.partial-LinkAB");
    // Owned by a living process: this one.
    std::string owned_file = dir / (programs::TemporaryPrefix("run.gif") + "XXXXXX");
    int const file_lock = programs::MakeLockedTemporaryFile(owned_file);
    ASSERT_GE(file_lock, 0);
    std::string owned_folder = dir / (std::string(programs::kStagingPrefix) + "XXXXXX");
    int const folder_lock = programs::MakeLockedTemporaryFolder(owned_folder);
    ASSERT_GE(folder_lock, 0);
    auto const before = HiddenEntries(dir.path());

    g_told.clear();
    programs::SetLeftoverNotice(Tell);
    programs::RemoveLeftovers(dir.path().string(), programs::TemporaryPrefix("run.gif"), programs::Leftover::File);
    programs::RemoveLeftovers(dir.path().string(), programs::kStagingPrefix, programs::Leftover::Folder);
    programs::SetLeftoverNotice(nullptr);

    EXPECT_EQ(g_told, (std::vector<std::string> { ".run.gif.partial-AbC123", ".staging.partial-Old123" }));
    auto expected = before;
    std::erase(expected, ".run.gif.partial-AbC123");
    std::erase(expected, ".staging.partial-Old123");
    EXPECT_EQ(HiddenEntries(dir.path()), expected);
    EXPECT_TRUE(fs::exists(elsewhere / "kept"));
    EXPECT_TRUE(fs::exists(dir / "foo"));
    ::close(file_lock);
    ::close(folder_lock);

    // Its owner gone, the same file is a leftover.
    g_told.clear();
    programs::SetLeftoverNotice(Tell);
    programs::RemoveLeftovers(dir.path().string(), programs::TemporaryPrefix("run.gif"), programs::Leftover::File);
    programs::SetLeftoverNotice(nullptr);
    EXPECT_EQ(g_told, (std::vector<std::string> { fs::path(owned_file).filename().string() }));
}

// The player's saves: a hidden file of a save that was killed goes with the next save of that
// name, whose own file is locked while it is written.
TEST(Leftovers, AKilledSaveIsRemovedByTheNextSaveOfTheSameName)
{
    TempDir dir;
    WriteFile(dir / ".frame-000042.png.partial-Ab12Cd", "half a picture");
    WriteFile(dir / ".frame-000043.png.partial-Ab12Cd", "another frame's");
    g_told.clear();
    programs::SetLeftoverNotice(Tell);
    {
        programs::OutputFile file, other;
        ASSERT_TRUE(file.open(dir / "frame-000042.png", programs::OutputFile::Replacing::Never));
        EXPECT_EQ(g_told, (std::vector<std::string> { ".frame-000042.png.partial-Ab12Cd" }));
        // While it is written, its hidden file is no leftover.
        ASSERT_TRUE(other.open(dir / "frame-000042.png", programs::OutputFile::Replacing::Never));
        EXPECT_EQ(g_told.size(), 1u);
        ASSERT_TRUE(file.write("png", 3));
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(file.target(), dir / "frame-000042.png");
        ASSERT_TRUE(other.commit());
        EXPECT_EQ(other.target(), dir / "frame-000042-2.png");
    }
    programs::SetLeftoverNotice(nullptr);
    EXPECT_EQ(HiddenEntries(dir.path()), (std::vector<std::string> { ".frame-000043.png.partial-Ab12Cd" }));
}

}
}
