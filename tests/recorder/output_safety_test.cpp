// What a run must never do to the files around it: replace an output when it fails, write
// through a link among the frame pictures, write onto its own inputs through standard output,
// let two outputs fight over one file, or lose what it prints without saying so.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "recorder_process.h"

namespace kestova::recorder {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Runs the recorder through the shell with `redirects` (e.g. "1<>KESTOVA.KVX") in `directory`;
// stderr is read back. A run that would hang is ended after 20 s.
RecorderRun RunWith(std::string const& arguments, std::string const& redirects, std::string const& directory)
{
    TempDir scratch;
    std::string const command = "cd '" + directory + "' && timeout 20 '" + SHOWCASE_RECORD_EXE + "' " + arguments + " " + redirects + " 2>'"
        + (scratch / "err") + "'";
    int const status = std::system(command.c_str());
    RecorderRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(scratch / "err");
    return run;
}

void CopyDataFiles(TempDir const& dir)
{
    for (char const* name : { "KESTOVA.KVX", "shade.ary" })
        fs::copy_file(std::string(KESTOVA_DATA_DIR) + "/" + name, dir / name);
}

std::size_t Lines(std::string const& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// A run that fails (here: no archive) leaves every output that existed as it was, the video and
// the frame pictures included; what had no file yet is written, and nothing temporary stays.
TEST(FailedRun, ReplacesNoFileThatExisted)
{
    TempDir dir;
    fs::create_directory(dir / "fr");
    std::string const names[] = { "run.gif", "last.png", "trace.txt", "run.mp4", "fr/frame-00000.png" };
    for (auto const& name : names)
        WriteFile(dir / name, "old " + name);
    RecorderRun const failed = RunRecorder("--gif run.gif --png last.png --trace trace.txt --video run.mp4 --frames fr --to 0.05", dir.path().string());
    EXPECT_EQ(failed.exit_code, 1) << failed.err;
    for (auto const& name : names)
        EXPECT_EQ(ReadFile(dir / name), "old " + name) << name;
    for (auto const& entry : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left behind: " << entry.path();

    // With no files there, the failed run's picture is written as before.
    TempDir fresh;
    RecorderRun const first = RunRecorder("--gif run.gif --trace trace.txt", fresh.path().string());
    EXPECT_EQ(first.exit_code, 1);
    EXPECT_TRUE(fs::exists(fresh / "run.gif"));
    EXPECT_EQ(ReadFile(fresh / "trace.txt").substr(0, 6), "end 1 ");
}

// A frame picture is an output like the others: one that is an input is refused before
// anything is written, and a link among them is replaced, never written through.
TEST(FramePictures, AreCheckedAgainstTheInputsAndNeverWrittenThroughALink)
{
    TempDir dir;
    CopyDataFiles(dir);
    std::string const archive = ReadFile(dir / "KESTOVA.KVX");
    fs::create_directory(dir / "fr");
    fs::create_symlink("../KESTOVA.KVX", dir / "fr/frame-00000.png");
    RecorderRun const refused = RunRecorder("--frames fr --to 0.02", dir.path().string());
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "showcase-record: --frames fr/frame-00000.png is the same file as the data file ./KESTOVA.KVX that the run reads; "
                           "nothing was written\n");
    EXPECT_TRUE(ReadFile(dir / "KESTOVA.KVX") == archive);

    fs::remove(dir / "fr/frame-00000.png");
    WriteFile(dir / "keep.png", "keep");
    fs::create_symlink("../keep.png", dir / "fr/frame-00000.png");
    RecorderRun const replaced = RunRecorder("--frames fr --to 0.02", dir.path().string());
    EXPECT_EQ(replaced.exit_code, 0) << replaced.err;
    EXPECT_EQ(ReadFile(dir / "keep.png"), "keep");
    EXPECT_FALSE(fs::is_symlink(dir / "fr/frame-00000.png"));
    EXPECT_EQ(ReadFile(dir / "fr/frame-00000.png").substr(1, 3), "PNG");
    EXPECT_TRUE(ReadFile(dir / "KESTOVA.KVX") == archive);
}

// Standard output opened onto an input by the shell is refused like a path to it.
TEST(StandardOutput, OntoAnInputIsRefused)
{
    TempDir dir;
    CopyDataFiles(dir);
    std::string const archive = ReadFile(dir / "KESTOVA.KVX");
    for (std::string const arguments : { "--trace - --to 0.01", "--markers", "--list" }) {
        for (std::string const redirect : { "1<>KESTOVA.KVX", ">>shade.ary" }) {
            std::string const palette = ReadFile(dir / "shade.ary");
            RecorderRun const run = RunWith(arguments, redirect, dir.path().string());
            EXPECT_EQ(run.exit_code, 1) << arguments << " " << redirect;
            std::string const input = redirect[0] == '1' ? "KESTOVA.KVX" : "shade.ary";
            EXPECT_EQ(run.err, "showcase-record: standard output is the same file as the data file ./" + input + " that the run reads; nothing was written\n")
                << arguments << " " << redirect;
            EXPECT_TRUE(ReadFile(dir / "KESTOVA.KVX") == archive);
            EXPECT_EQ(ReadFile(dir / "shade.ary"), palette);
        }
    }
}

// Two outputs that name one file, under any spelling, are a usage error; nothing is written.
TEST(Outputs, NamingOneFileAreAUsageError)
{
    TempDir dir;
    fs::create_directory(dir / "sub");
    fs::create_symlink("y", dir / "link");
    struct Case {
        char const* arguments;
        char const* line;
    };
    Case const cases[] = {
        { "--gif x --png x", "--gif and --png name one file, x; each output needs its own" },
        { "--trace y --gif ./y", "--trace and --gif name one file, y; each output needs its own" },
        { "--trace link --video sub/../y", "--trace and --video name one file, link; each output needs its own" },
        { "--frames fr --png fr/frame-00003.png", "--png fr/frame-00003.png is one of the pictures that --frames writes; each output needs its own" },
        { "--gif fr --frames fr/", "--gif and --frames name one file, fr; each output needs its own" },
    };
    for (auto const& c : cases) {
        RecorderRun const run = RunRecorder(c.arguments, dir.path().string());
        EXPECT_EQ(run.exit_code, 2) << c.arguments;
        EXPECT_EQ(run.err, std::string("showcase-record: ") + c.line + " (see --help)\n") << c.arguments;
        for (char const* name : { "x", "y", "fr" })
            EXPECT_FALSE(fs::exists(dir / name)) << c.arguments << ": " << name;
    }
    // Standard output is the file the shell opened, under any of its names.
    struct Redirected {
        char const* arguments;
        char const* redirect;
        char const* line;
    };
    Redirected const onto_standard_output[] = {
        { "--trace - --png x", ">x", "--png x is standard output, where --trace - writes; each output needs its own" },
        { "--trace - --gif /dev/stdout", ">y", "--gif /dev/stdout is standard output, where --trace - writes; each output needs its own" },
        { "--markers --video /proc/self/fd/1", ">>y",
            "--video /proc/self/fd/1 is standard output, where --markers writes; each output needs its own" },
        { "--list --frames fr", ">fr/frame-00002.png",
            "--frames fr/frame-00002.png is standard output, where --list writes; each output needs its own" },
        { "--trace - --compare x --pictures y", "1<>y", "--pictures y is standard output, where --trace - writes; each output needs its own" },
        { "--gif - --png -", "", "--gif and --png name one file, -; each output needs its own" },
    };
    fs::create_directory(dir / "fr");
    for (auto const& c : onto_standard_output) {
        for (char const* name : { "x", "y", "fr/frame-00002.png" })
            WriteFile(dir / name, "");
        RecorderRun const run = RunWith(c.arguments, c.redirect, dir.path().string());
        EXPECT_EQ(run.exit_code, 2) << c.arguments << " " << c.redirect;
        EXPECT_EQ(run.err, std::string("showcase-record: ") + c.line + " (see --help)\n") << c.arguments << " " << c.redirect;
        for (char const* name : { "x", "y", "fr/frame-00002.png" })
            EXPECT_EQ(ReadFile(dir / name), "") << c.arguments << ": " << name;
        EXPECT_FALSE(fs::exists(dir / "-"));
    }
    // Devices take any number of outputs.
    RecorderRun const discarded = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --gif /dev/null --png /dev/null --to 0.01", dir.path().string());
    EXPECT_EQ(discarded.exit_code, 0) << discarded.err;
}

// A name of standard output or of another descriptor (/dev/stdout, /dev/fd/N) is written where
// the shell pointed that descriptor: into a pipe, or after what a file opened for appending holds.
TEST(StandardOutput, ItsNamesAreWrittenWhereTheShellPointsThem)
{
    TempDir dir;
    std::string const golden = ReadFile(GOLDEN_TRACE);
    struct Case {
        char const* name;
        std::string redirects; // the output lands in "got"
        std::string before;    // what "got" holds before the run
    };
    Case const cases[] = {
        { "/dev/stdout", "| cat > got", "" },
        { "/dev/stdout", ">> got", "kept\n" },
        { "/dev/fd/7", "7>> got", "kept\n" },
        { "/proc/self/fd/1", "| cat > got", "" },
    };
    for (auto const& c : cases) {
        WriteFile(dir / "got", c.before);
        std::string const command = "cd '" + dir.path().string() + "' && '" + SHOWCASE_RECORD_EXE + "' -C '" KESTOVA_DATA_DIR "' --trace " + c.name
            + " 2>err " + c.redirects;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(ReadFile(dir / "err"), "") << command;
        EXPECT_TRUE(ReadFile(dir / "got") == c.before + golden) << command;
    }
}

// What the recorder prints on standard output must get there, or the run fails with one line.
TEST(StandardOutput, AFailedWriteIsAFailure)
{
    TempDir dir;
    CopyDataFiles(dir);
    bool const has_full = fs::is_character_file("/dev/full");
    struct Case {
        char const* arguments;
        char const* redirect;
        char const* reason;
    };
    Case const cases[] = {
        { "--markers", ">/dev/full", "No space left on device" },
        { "--list", ">/dev/full", "No space left on device" },
        { "--help", ">/dev/full", "No space left on device" },
        { "--markers", ">&-", "Bad file descriptor" },
        { "--list --gif run.gif --to 0.01", ">&-", "Bad file descriptor" },
    };
    for (auto const& c : cases) {
        if (!has_full && std::string(c.redirect) == ">/dev/full")
            continue;
        RecorderRun const run = RunWith(c.arguments, c.redirect, dir.path().string());
        EXPECT_EQ(run.exit_code, 1) << c.arguments << " " << c.redirect;
        EXPECT_EQ(run.err, std::string("showcase-record: cannot write standard output: ") + c.reason + "\n") << c.arguments << " " << c.redirect;
    }
    // The closed standard output was not taken by a file the run opened.
    EXPECT_TRUE(ReadFile(dir / "KESTOVA.KVX") == ReadFile(std::string(KESTOVA_DATA_DIR) + "/KESTOVA.KVX"));
    EXPECT_FALSE(fs::exists(dir / "run.gif"));
    // The trace on a closed standard output fails too.
    RecorderRun const trace = RunWith("--trace - --to 0.01", ">&-", dir.path().string());
    EXPECT_EQ(trace.exit_code, 1);
    EXPECT_EQ(Lines(trace.err), 1u) << trace.err;
}

// An input script that is not a regular file is refused at once, with what it is.
TEST(InputScript, ThatIsNoRegularFileIsRefusedAtOnce)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.txt");
    struct Case {
        char const* name;
        char const* kind;
    };
    Case const cases[] = { { "fifo.txt", "a FIFO" }, { "folder.txt", "a folder" }, { "/dev/null", "a character device" } };
    for (auto const& c : cases) {
        RecorderRun const run = RunWith(std::string("--input ") + c.name + " --trace /dev/null", "", dir.path().string());
        EXPECT_EQ(run.exit_code, 1) << c.name;
        EXPECT_EQ(run.err, std::string("showcase-record: cannot read input script '") + c.name + "': not a regular file (" + c.kind + ")\n");
    }
}

// Why the archive does not open: one that may not be read is unreadable, whatever its other
// permissions; two names that differ only in case are both named.
TEST(ArchiveReport, NamesUnreadableAndAmbiguousArchives)
{
    TempDir unreadable;
    CopyDataFiles(unreadable);
    fs::permissions(unreadable / "KESTOVA.KVX", fs::perms::none);
    RecorderRun const run = RunRecorder("-C " + Quote(unreadable.path().string()) + " --trace /dev/null");
    EXPECT_EQ(run.exit_code, 1);
    std::string const reason = ::geteuid() == 0 ? "no read permission bit" : "Permission denied";
    EXPECT_EQ(run.err, "showcase-record: cannot open the archive KESTOVA.KVX in " + unreadable.path().string() + ": it is unreadable (" + reason + ")\n");

    TempDir twice;
    fs::copy_file(std::string(KESTOVA_DATA_DIR) + "/KESTOVA.KVX", twice / "kestova.kvx");
    fs::copy_file(std::string(KESTOVA_DATA_DIR) + "/KESTOVA.KVX", twice / "Kestova.KVX");
    RecorderRun const ambiguous = RunRecorder("-C " + Quote(twice.path().string()) + " --trace /dev/null");
    EXPECT_EQ(ambiguous.exit_code, 1);
    EXPECT_EQ(ambiguous.err, "showcase-record: cannot open the archive KESTOVA.KVX in " + twice.path().string()
            + ": it is ambiguous (Kestova.KVX and kestova.kvx differ only in letter case)\n");
}

}
}
