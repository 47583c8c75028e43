// An output file that never replaces one: whatever already has the name it wants (a file, a
// link, a FIFO, a folder) stays as it was, and the file takes the first free name after it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "programs/common/output_file.h"
#include "recorder_process.h"

namespace kestova::recorder {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using programs::OutputFile;

// Each case gets its own folder: it is prepared, listed, written into through OutputFile, then
// listed again once the new file is removed, so the two lists must match.
TEST(OutputFileNeverReplacing, WhateverHasTheNameKeepsItAndTheFileTakesTheNextFreeOne)
{
    struct Case {
        char const* what;
        char const* wanted;
        std::function<void(TempDir const&)> make; // what is in the folder before
        char const* taken;
    };
    // The number starts at 2 and goes before the extension: with frame.png and frame-2.png taken,
    // the result is frame-3.png. A dot in a folder's name starts no extension, so sub.d/notes
    // becomes sub.d/notes-2.
    Case const cases[] = {
        { "nothing there", "frame.png", [](TempDir const&) {}, "frame.png" },
        { "a file", "frame.png", [](TempDir const& dir) { WriteFile(dir / "frame.png", "mine"); }, "frame-2.png" },
        { "a link to a file elsewhere", "frame.png",
            [](TempDir const& dir) {
                fs::create_directory(dir / "elsewhere");
                WriteFile(dir / "elsewhere/kept.png", "mine");
                // The target is relative to the link's own folder, so the link leads to the kept
                // file, and a write through it would change the contents listed below.
                fs::create_symlink("elsewhere/kept.png", dir / "frame.png");
            },
            "frame-2.png" },
        { "a link to nothing", "frame.png", [](TempDir const& dir) { fs::create_symlink("missing.png", dir / "frame.png"); }, "frame-2.png" },
        { "a FIFO", "frame.png", [](TempDir const& dir) { ASSERT_EQ(::mkfifo((dir / "frame.png").c_str(), 0644), 0); }, "frame-2.png" },
        { "a folder", "frame.png", [](TempDir const& dir) { fs::create_directory(dir / "frame.png"); }, "frame-2.png" },
        { "the next name taken too", "frame.png",
            [](TempDir const& dir) {
                WriteFile(dir / "frame.png", "mine");
                WriteFile(dir / "frame-2.png", "mine");
            },
            "frame-3.png" },
        { "a name without an extension", "notes", [](TempDir const& dir) { WriteFile(dir / "notes", "mine"); }, "notes-2" },
        { "a dot in the folder's name only", "sub.d/notes",
            [](TempDir const& dir) {
                fs::create_directory(dir / "sub.d");
                WriteFile(dir / "sub.d/notes", "mine");
            },
            "sub.d/notes-2" },
    };
    // Fixes the permissions expected below whatever the caller's mask: 0666 without the bits of
    // 027 is 0640.
    mode_t const mask = ::umask(027);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir);
        auto const before = [&] {
            std::vector<std::pair<std::string, fs::file_type>> entries;
            // Contents are read through links, but the type is that of the entry itself, so a link
            // swapped for a plain file with equal contents still shows. A FIFO is listed by type
            // only, as reading it would block.
            for (auto const& entry : fs::recursive_directory_iterator(dir.path()))
                entries.emplace_back(entry.path().string() + (entry.is_regular_file() ? ":" + ReadFile(entry.path().string()) : ""), entry.symlink_status().type());
            // Directory iteration has no specified order, so unsorted lists could differ without
            // any change.
            std::sort(entries.begin(), entries.end());
            return entries;
        };
        auto const there = before();

        OutputFile file;
        ASSERT_TRUE(file.open(dir / c.wanted, OutputFile::Replacing::Never)) << file.error();
        ASSERT_TRUE(file.write("new"));
        ASSERT_TRUE(file.commit()) << file.error();
        EXPECT_EQ(file.target(), dir / c.taken);
        // The status is taken without following links, so a link under the taken name fails here.
        EXPECT_EQ(fs::symlink_status(dir / c.taken).type(), fs::file_type::regular);
        EXPECT_EQ(ReadFile(dir / c.taken), "new");
        EXPECT_EQ(fs::status(dir / c.taken).permissions() & fs::perms::all, fs::perms(0640));
        // Everything else as it was, and no hidden file left.
        fs::remove(dir / c.taken);
        EXPECT_EQ(before(), there);
    }
    ::umask(mask);
}

}
}
