// Runs on archives that are missing or do not hold what the script expects. An archive that
// does not open ends the run with status 1; past that the script checks nothing, so every run
// must end normally (end 0) without touching memory outside its buffers (the sanitizer build
// runs these too), and the images that do not read are named in one line on stderr.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "../files/archive_fixture.h"
#include "kestova/files/archive_writer.h"
#include "kestova/platform/vga_default_palette.h"
#include "recorder_process.h"
#include "trace_reading.h"

namespace kestova::recorder {
namespace {

using namespace testing;

std::string Crc(std::uint8_t const* data, std::size_t size)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
    return hex;
}

// A block of `width` x `height` pixels, colour (x + y) % 7 + 1 (no transparent pixel).
std::vector<std::uint8_t> Block(int width, int height)
{
    std::vector<std::uint8_t> block { static_cast<std::uint8_t>((width * 8) & 0xFF), static_cast<std::uint8_t>((width * 8) >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8) };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            block.push_back(static_cast<std::uint8_t>((x + y) % 7 + 1));
    return block;
}

std::vector<ArchiveImage> SixImages(std::function<void(std::vector<ArchiveImage>&)> const& damage)
{
    std::vector<ArchiveImage> images {
        { "one", Block(320, 200) }, { "two", Block(30, 20) }, { "three", Block(30, 20) },
        { "four", Block(30, 20) }, { "five", Block(40, 30) }, { "six", Block(320, 200) },
    };
    damage(images);
    return images;
}

std::string Built(std::vector<ArchiveImage> const& images)
{
    auto const bytes = BuildArchive(images);
    EXPECT_TRUE(bytes) << "archive cannot be built";
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A directory with the shipped palette file and the given archive, if any.
void Prepare(TempDir const& dir, std::optional<std::string> const& archive)
{
    std::filesystem::copy_file(std::string(KESTOVA_DATA_DIR) + "/shade.ary", dir / "shade.ary");
    if (archive)
        WriteFile(dir / "KESTOVA.KVX", *archive);
}

// An archive that does not open ends the run right after the mode switch, as a failure: the
// trace ends "end 1", one line on stderr names the file, the folder and the reason, and the
// recorder exits 1.
TEST(DamagedArchive, ArchiveThatDoesNotOpenEndsRightAfterTheModeSwitchWithStatusOne)
{
    std::vector<std::uint8_t> const blank(64000, 0);
    auto const& vga = platform::VgaDefaultPalette();
    // The default colour table still in force: shade.ary was never loaded.
    std::string const expected = "end 1 " + Crc(blank.data(), blank.size()) + " " + Crc(vga.data(), vga.size()) + "\n";
    struct Case {
        char const* name;
        std::function<void(TempDir const&)> make;
        std::string reason;
    };
    std::vector<Case> const cases {
        { "missing", [](TempDir const&) {}, "it is missing" },
        { "read_only",
            [](TempDir const& dir) {
                WriteFile(dir / "KESTOVA.KVX", Built(SixImages([](auto&) {})));
                std::filesystem::permissions(dir / "KESTOVA.KVX", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
            },
            "it is read-only" },
        { "a_folder", [](TempDir const& dir) { std::filesystem::create_directory(dir / "KESTOVA.KVX"); }, "it is not a regular file" },
    };
    for (auto const& c : cases) {
        TempDir dir;
        Prepare(dir, std::nullopt);
        c.make(dir);
        RecorderRun const run = RunRecorder("-C " + Quote(dir.path().string()) + " --trace -");
        EXPECT_EQ(run.exit_code, 1) << c.name;
        EXPECT_EQ(run.out, expected) << c.name;
        EXPECT_EQ(run.err, "showcase-record: cannot open the archive KESTOVA.KVX in " + dir.path().string() + ": " + c.reason
                + (c.reason == "it is read-only" ? " (no write permission bit)\n" : "\n"))
            << c.name;
    }
}

// Data files copied from old disks often have other letter cases: the script finds them.
TEST(DataFileNames, ThatDifferOnlyInLetterCaseAreFound)
{
    TempDir dir;
    std::filesystem::copy_file(std::string(KESTOVA_DATA_DIR) + "/shade.ary", dir / "Shade.ARY");
    std::filesystem::copy_file(std::string(KESTOVA_DATA_DIR) + "/KESTOVA.KVX", dir / "kestova.kvx");
    EXPECT_EQ(TraceOf(dir.path().string()), SplitLines(ReadFile(GOLDEN_TRACE)));
}

// Filler between the archive's directory and its first record holds no image: the run is the
// shipped one, and nothing is said of it.
TEST(DataFileNames, FillerAfterTheDirectoryPlaysAsWithout)
{
    TempDir dir;
    Prepare(dir, std::nullopt);
    std::string const shipped = ReadFile(std::string(KESTOVA_DATA_DIR) + "/KESTOVA.KVX");
    auto const padded = kestova::testing::WithFillerAfterTheDirectory({ shipped.begin(), shipped.end() }, { 1, 2, 3 });
    WriteFile(dir / "KESTOVA.KVX", std::string(padded.begin(), padded.end()));
    RecorderRun const run = RunRecorder("-C " + Quote(dir.path().string()) + " --trace -");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(SplitLines(run.out), SplitLines(ReadFile(GOLDEN_TRACE)));
}

// No output may be one of the data files that the run reads, under any name.
TEST(DataFileNames, AreNeverOverwrittenByAnOutput)
{
    TempDir dir;
    Prepare(dir, Built(SixImages([](auto&) {})));
    std::filesystem::create_symlink("shade.ary", dir / "link.gif");
    std::string const archive = ReadFile(dir / "KESTOVA.KVX");
    std::string const palette = ReadFile(dir / "shade.ary");
    struct Case {
        std::string arguments;
        std::string message;
    };
    std::vector<Case> const cases {
        { "--trace KESTOVA.KVX", "--trace KESTOVA.KVX is the same file as the data file ./KESTOVA.KVX" },
        { "--gif link.gif", "--gif link.gif is the same file as the data file ./shade.ary" },
        { "--png ./shade.ary --trace -", "--png ./shade.ary is the same file as the data file ./shade.ary" },
    };
    for (auto const& c : cases) {
        RecorderRun const run = RunRecorder(c.arguments, dir.path().string());
        EXPECT_EQ(run.exit_code, 1) << c.arguments;
        EXPECT_EQ(run.err, "showcase-record: " + c.message + " that the run reads; nothing was written\n") << c.arguments;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadFile(dir / "KESTOVA.KVX"), archive);
    EXPECT_EQ(ReadFile(dir / "shade.ary"), palette);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.gif"));
}

struct DamageCase {
    char const* name;
    std::function<std::string()> archive;
    // The one line on stderr that names the images that do not read (its start, when it ends
    // with "..."), or "" when all six read.
    std::string said;
};

// Test listings name a case by its name, not its bytes.
[[maybe_unused]] void PrintTo(DamageCase const& c, std::ostream* os) { *os << c.name; }


class DamagedArchives : public ::testing::TestWithParam<DamageCase> { };

TEST_P(DamagedArchives, RunCompletesWithEndZero)
{
    TempDir dir;
    Prepare(dir, GetParam().archive());
    RecorderRun const run = RunRecorder("-C " + Quote(dir.path().string()) + " --trace -");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::string const& said = GetParam().said;
    if (said.size() > 3 && said.substr(said.size() - 3) == "...") {
        EXPECT_EQ(run.err.rfind("showcase-record: " + said.substr(0, said.size() - 3), 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.back(), '\n');
    } else {
        EXPECT_EQ(run.err, said.empty() ? "" : "showcase-record: " + said + "\n");
    }
    std::vector<TraceEntry> const trace = ParseTrace(SplitLines(run.out));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().kind, "end");
    EXPECT_EQ(trace.back().status, 0);
    // The script's pauses do not depend on what the images hold.
    std::size_t waits = 0;
    for (auto const& entry : trace)
        waits += entry.kind == "wait";
    EXPECT_EQ(waits, 2782u);
}

INSTANTIATE_TEST_SUITE_P(Archives, DamagedArchives,
    ::testing::Values(
        DamageCase { "FirstImageSmallerThanTheScreen", [] { return Built(SixImages([](auto& i) { i[0].block = Block(16, 10); })); }, "" },
        DamageCase { "BackdropSmallerThanTheScreen", [] { return Built(SixImages([](auto& i) { i[5].block = Block(100, 50); })); }, "" },
        DamageCase { "FiguresLargerThanTheScreen", [] { return Built(SixImages([](auto& i) { i[4].block = Block(400, 150); i[1].block = Block(200, 300); })); }, "" },
        DamageCase { "FigureNarrowerThanItsCut", [] { return Built(SixImages([](auto& i) { i[4].block = Block(8, 3); })); }, "" },
        DamageCase { "EmptyImages", [] { return Built(SixImages([](auto& i) { for (auto& image : i) image.block.clear(); })); },
            "KESTOVA.KVX: images 1, 2, 3, 4, 5, 6 did not read: too short for an image block (2 bytes)" },
        DamageCase { "OnlyOneImage", [] { return Built(SixImages([](auto& i) { i.resize(1); })); },
            "KESTOVA.KVX: images 2, 3, 4, 5, 6 did not read: the archive holds 1 image" },
        DamageCase { "Empty", [] { return std::string(); },
            "KESTOVA.KVX: images 1, 2, 3, 4, 5, 6 did not read: empty file, not an image archive" },
        DamageCase { "NothingButTheFirstByte", [] { return std::string(1, '\0'); },
            "KESTOVA.KVX: images 1, 2, 3, 4, 5, 6 did not read: the archive holds 0 images" },
        DamageCase { "CutInTheMiddleOfARecord", [] {
            std::string archive = Built(SixImages([](auto&) {}));
            return archive.substr(0, archive.size() / 2);
        }, "KESTOVA.KVX: images 4, 5, 6 did not read: image 4: truncated archive: the record at ..." }),
    [](auto const& test) { return std::string(test.param.name); });

}
}
