// Test support: runs the showcase-record executable and reads what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kestova::recorder::testing {

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the six X in place, so the pattern must be a writable string, and the
        // path is taken from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "recorder-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a temporary directory";
        m_path = pattern;
    }
    ~TempDir()
    {
        // The overload with an error code does not throw when a removal fails, which in a
        // destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the directory while the other object still uses it.
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;

    std::filesystem::path const& path() const { return m_path; }
    std::string operator/(std::string const& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A file that cannot be opened reads as an empty string, with no failure recorded.
inline std::string ReadFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces earlier content; the directory must exist.
inline void WriteFile(std::string const& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and empty text
// gives none.
inline std::vector<std::string> SplitLines(std::string const& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct RecorderRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs showcase-record with `arguments` (already quoted for the shell), in `directory` when
// one is given.
inline RecorderRun RunRecorder(std::string const& arguments, std::string const& directory = {})
{
    // Lives until the return, so both files are read before they are removed.
    TempDir scratch;
    std::string const enter = directory.empty() ? std::string() : "cd '" + directory + "' && ";
    std::string const command = enter + "'" + SHOWCASE_RECORD_EXE + "' " + arguments + " >'" + (scratch / "out") + "' 2>'" + (scratch / "err") + "'";
    int const status = std::system(command.c_str());
    RecorderRun run;
    // std::system returns a wait status, not the exit code itself; -1 stands for a command that
    // did not exit normally.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(scratch / "out");
    run.err = ReadFile(scratch / "err");
    return run;
}

// Keeps spaces and $ from the shell. The path must hold no single quote, which would end the
// quoting.
inline std::string Quote(std::string const& path) { return "'" + path + "'"; }

// The whole trace of a run on the data files in `directory`.
inline std::vector<std::string> TraceOf(std::string const& directory)
{
    RecorderRun const run = RunRecorder("-C " + Quote(directory) + " --trace -");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return SplitLines(run.out);
}

}
