/*
 * Exercises the handle-based file routines against real files in a temporary directory that each
 * test gets for itself. A test writes a file with plain streams, opens or creates it through the
 * library, and then checks the bytes, positions and sizes that come back. Results arrive in
 * reference arguments, and handle 0 means failure, so variables often start with a telltale value
 * that shows whether a call stored anything. Open handles are state of the library, not of the
 * fixture, so they have to be closed before the next test in the same process.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "kestova/files/file_access.h"
#include "kestova/platform/library_state.h"

namespace kestova {
namespace {

namespace fs = std::filesystem;

// Owns the directory and the handles listed in `opened`. A handle obtained without open() has to
// be closed by the test or added to that list; left open, it could be one of the numbers that
// HandleZeroAndUnknownHandlesTouchNothing expects to be unused.
class FileAccessTest : public ::testing::Test {
protected:
    FileAccessTest()
    {
        // The process id and the test name keep tests that run in parallel out of each other's
        // directories.
        dir = fs::temp_directory_path() / ("kestova-files-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~FileAccessTest() override
    {
        for (auto h : opened)
            FileClose(h);
        // The error code overloads keep a failed cleanup from throwing out of the destructor; most
        // tests have no ro.bin, so the permission change usually fails.
        std::error_code ignored;
        fs::permissions(dir / "ro.bin", fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }

    // A NUL-terminated name, as the routines take it.
    std::vector<std::uint8_t> name(std::string const& file) const
    {
        auto text = (dir / file).string();
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        return bytes;
    }

    void write_file(std::string const& file, std::vector<std::uint8_t> const& bytes) const
    {
        // The stream is closed on return, so the bytes are in the file before the library opens
        // it.
        std::ofstream out(dir / file, std::ios::binary);
        out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // On failure returns 0 and leaves `size` as the caller set it. A handle that did open is
    // closed by the destructor, so tests using this need no FileClose.
    std::uint16_t open(std::string const& file, std::uint32_t& size)
    {
        std::uint16_t handle = 0;
        // The temporary name lives until the end of this statement, which covers the whole call.
        FileOpen(ConstByteLocation { name(file) }, handle, size);
        if (handle)
            opened.push_back(handle);
        return handle;
    }

    // Test content in which i / 256 shifts the pattern by one per 256 bytes: byte 0 is 0, byte 256
    // is 1. It starts over after 65536 bytes.
    static std::vector<std::uint8_t> counting(std::size_t n)
    {
        std::vector<std::uint8_t> bytes(n);
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        return bytes;
    }

    fs::path dir;
    std::vector<std::uint16_t> opened;
};

TEST_F(FileAccessTest, OpenReportsSizeAndStartsAtZero)
{
    write_file("p.ary", counting(768));
    std::uint32_t size = 0;
    auto handle = open("p.ary", size);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(size, 768u);
    std::uint32_t position = 99;
    FileTell(handle, position);
    EXPECT_EQ(position, 0u);
}

TEST_F(FileAccessTest, FailedOpensStoreHandleZeroAndLeaveSize)
{
    write_file("ro.bin", counting(10));
    // The refusal rests on the mode bits, which do not hold back a process running as root. That a
    // file readable by its owner does not open shows that FileOpen asks for write access as well.
    fs::permissions(dir / "ro.bin", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directories(dir / "folder");

    for (std::string file : { "missing.bin", "ro.bin", "folder" }) {
        std::uint32_t size = 1234;
        std::uint16_t handle = 77;
        FileOpen(ConstByteLocation { name(file) }, handle, size);
        EXPECT_EQ(handle, 0) << file;
        EXPECT_EQ(size, 1234u) << file;
    }
}

TEST_F(FileAccessTest, NameWithoutTerminatorInsideItsBufferOpensNothing)
{
    write_file("x", counting(4));
    auto bytes = name("x");
    // Drops the terminator. The file "x" exists, so the missing NUL is the only reason left for
    // the open to fail.
    bytes.pop_back();
    std::uint16_t handle = 5;
    std::uint32_t size = 0;
    FileOpen(ConstByteLocation { bytes }, handle, size);
    EXPECT_EQ(handle, 0);
}

TEST_F(FileAccessTest, ReadsAtPositionsWithFull32BitsAndCountsWithLow16Bits)
{
    auto const content = counting(65536 + 200);
    write_file("big.bin", content);
    std::uint32_t size = 0;
    auto handle = open("big.bin", size);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(size, content.size());

    std::array<std::uint8_t, 32> memory {};
    // The low 16 bits of this count are 10. From the position below, 100 bytes remain in the file,
    // so a read that used the full count would fill all 32 bytes of `memory`.
    std::uint32_t const count = 65536 + 10;
    std::uint32_t const position = 65536 + 100;
    FileReadAt(ByteLocation { memory }, handle, count, position);
    for (std::size_t i = 0; i < memory.size(); ++i)
        EXPECT_EQ(memory[i], i < 10 ? content[65536 + 100 + i] : 0) << i;

    std::uint32_t now = 0;
    FileTell(handle, now);
    // This is the check that shows the upper half of the position was used: counting() gives the
    // same bytes at 65636 as at 100, but only a read from 65636 ends at 65646.
    EXPECT_EQ(now, 65536u + 110);
}

TEST_F(FileAccessTest, ShortReadsLeaveTheRestOfTheMemory)
{
    write_file("f.bin", counting(20));
    std::uint32_t size = 0;
    auto handle = open("f.bin", size);

    struct Case {
        std::uint32_t position, count;
        std::size_t delivered;
    };
    // In the 20-byte file: a read across the end (20 - 15 = 5 bytes), one at the end, one far past
    // it, and one of no bytes.
    for (Case c : { Case { 15, 10, 5 }, Case { 20, 4, 0 }, Case { 1000, 4, 0 }, Case { 3, 0, 0 } }) {
        std::array<std::uint8_t, 16> memory;
        memory.fill(0xAA);
        FileReadAt(ByteLocation { memory }, handle, c.count, c.position);
        for (std::size_t i = 0; i < memory.size(); ++i)
            EXPECT_EQ(memory[i], i < c.delivered ? counting(20)[c.position + i] : 0xAA) << c.position << " " << i;
        std::uint32_t now = 0;
        FileTell(handle, now);
        // The position moves by what was delivered, not by what was asked. Past the end it stays
        // where it was put: 1000, not 20.
        EXPECT_EQ(now, c.position + c.delivered);
    }
}

TEST_F(FileAccessTest, ReadIntoTooSmallABufferStopsAtItsEnd)
{
    write_file("f.bin", counting(100));
    std::uint32_t size = 0;
    auto handle = open("f.bin", size);
    std::vector<std::uint8_t> memory(8, 0xAA);
    std::uint32_t const count = 100, position = 0;
    // The location starts 5 bytes into an 8-byte buffer, so 3 of the 100 bytes fit and the first 5
    // stay as they were.
    FileReadAt(ByteLocation { memory, 5 }, handle, count, position);
    EXPECT_EQ(memory, (std::vector<std::uint8_t> { 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, counting(3)[0], counting(3)[1], counting(3)[2] }));
}

TEST_F(FileAccessTest, CreateEmptiesAnExistingFileAndWritesFromItsStart)
{
    write_file("out.bin", counting(2000));
    std::uint16_t handle = 0;
    FileCreate(ConstByteLocation { name("out.bin") }, handle);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(fs::file_size(dir / "out.bin"), 0u);

    std::array<std::uint8_t, 3> bytes { 1, 2, 3 };
    std::uint32_t position = 55;
    FileWrite(ConstByteLocation { bytes }, handle, 3, position);
    // FileWrite stores the position at which the write began, not where it ended.
    EXPECT_EQ(position, 0u);
    // 65538 has 2 in its low 16 bits, so 2 bytes follow the first 3 and the file ends at 5.
    FileWrite(ConstByteLocation { bytes }, handle, 65536 + 2, position);
    EXPECT_EQ(position, 3u);
    FileClose(handle);
    EXPECT_EQ(fs::file_size(dir / "out.bin"), 5u);
}

TEST_F(FileAccessTest, CreateFailsWhereNoFileMayBeWritten)
{
    write_file("ro.bin", counting(10));
    fs::permissions(dir / "ro.bin", fs::perms::owner_read);
    for (std::string file : { "ro.bin", "no/such/folder/x.bin" }) {
        std::uint16_t handle = 9;
        FileCreate(ConstByteLocation { name(file) }, handle);
        EXPECT_EQ(handle, 0) << file;
    }
    // The failed create must not have emptied the file on its way.
    EXPECT_EQ(fs::file_size(dir / "ro.bin"), 10u);
}

TEST_F(FileAccessTest, SeekThenTellAndWriteAtThePosition)
{
    write_file("f.bin", counting(10));
    std::uint32_t size = 0;
    auto handle = open("f.bin", size);
    FileSeek(handle, 4);
    std::uint32_t position = 0;
    FileTell(handle, position);
    EXPECT_EQ(position, 4u);
    std::array<std::uint8_t, 1> byte { 0xEE };
    FileWrite(ConstByteLocation { byte }, handle, 1, position);
    EXPECT_EQ(position, 4u);
    std::array<std::uint8_t, 1> back {};
    FileReadAt(ByteLocation { back }, handle, 1, 4);
    EXPECT_EQ(back[0], 0xEE);
}

TEST_F(FileAccessTest, HandleZeroAndUnknownHandlesTouchNothing)
{
    // Handles 1 and 2 would be standard streams if handles were descriptors.
    for (int number : { 0, 1, 2, 999 }) {
        auto const handle = static_cast<std::uint16_t>(number);
        std::array<std::uint8_t, 4> memory { 9, 9, 9, 9 };
        // With 9s in memory, a read that did deliver something would show, and the write below has
        // bytes to offer.
        FileReadAt(ByteLocation { memory }, handle, 4, 0);
        EXPECT_EQ(memory, (std::array<std::uint8_t, 4> { 9, 9, 9, 9 }));
        std::uint32_t position = 7;
        FileWrite(ConstByteLocation { memory }, handle, 4, position);
        FileTell(handle, position);
        EXPECT_EQ(position, 0u);
        // These two have no result to check; the test only needs them to return.
        FileSeek(handle, 3);
        FileClose(handle);
    }
}

TEST_F(FileAccessTest, ClosedHandleIsReusedAndNeverZero)
{
    write_file("a", counting(1));
    std::uint32_t size = 0;
    std::uint16_t first = 0;
    FileOpen(ConstByteLocation { name("a") }, first, size);
    ASSERT_NE(first, 0);
    FileClose(first);
    std::array<std::uint8_t, 1> memory { 5 };
    // The file's one byte is 0, so a read that still worked would replace the 5.
    FileReadAt(ByteLocation { memory }, first, 1, 0);
    EXPECT_EQ(memory[0], 5) << "a closed handle reads nothing";
    auto again = open("a", size);
    EXPECT_EQ(again, first);
}

// A program played again from its start (a seek backwards) finds no file of the first run
// open: every descriptor is closed, and handles are handed out as the first time.
TEST_F(FileAccessTest, LibraryStateResetClosesEveryFileAndStartsHandlesAfresh)
{
    write_file("a", counting(4));
    std::uint32_t size = 0;
    std::uint16_t first = 0, second = 0;
    FileOpen(ConstByteLocation { name("a") }, first, size);
    FileOpen(ConstByteLocation { name("a") }, second, size);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, first);
    // Counts the entries of Linux's /proc/self/fd. Listing the directory takes a descriptor of its
    // own, but it does so in both counts and drops out of the difference.
    auto const open_descriptors = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator {}); };
    auto const before = open_descriptors();

    platform::ResetLibraryState();
    EXPECT_EQ(open_descriptors(), before - 2);
    std::array<std::uint8_t, 1> memory { 5 };
    FileReadAt(ByteLocation { memory }, second, 1, 0);
    EXPECT_EQ(memory[0], 5) << "a handle of the first run reads nothing";

    std::uint16_t again = 0;
    FileOpen(ConstByteLocation { name("a") }, again, size);
    // Exactly 1, not merely the same as before: after the reset the numbering starts from an empty
    // table.
    EXPECT_EQ(again, 1);
    FileClose(again);
}


// Inputs are read at the call, before any output is stored: one variable may be both.
TEST_F(FileAccessTest, WriteReadsItsCountBeforeStoringThePosition)
{
    std::uint16_t handle = 0;
    FileCreate(ConstByteLocation { name("out.bin") }, handle);
    ASSERT_NE(handle, 0);
    opened.push_back(handle);
    auto const bytes = counting(6);
    std::uint32_t count_and_position = 5;
    // If the position were stored first, the count would already be 0 and the file would stay
    // empty.
    FileWrite(ConstByteLocation { bytes }, handle, count_and_position, count_and_position);
    EXPECT_EQ(count_and_position, 0u);
    // The handle is still open here, so the bytes must have reached the file without waiting for
    // FileClose.
    EXPECT_EQ(fs::file_size(dir / "out.bin"), 5u);

    // The bytes written lie over the position: they are the ones before it was stored.
    std::uint32_t position = 0x07070707;
    std::span<std::uint8_t const> const position_bytes(reinterpret_cast<std::uint8_t const*>(&position), sizeof position);
    FileWrite(ConstByteLocation { position_bytes }, handle, 4, position);
    EXPECT_EQ(position, 5u);
    std::array<std::uint8_t, 4> back {};
    FileReadAt(ByteLocation { back }, handle, 4, 5);
    EXPECT_EQ(back, (std::array<std::uint8_t, 4> { 7, 7, 7, 7 }));
}

// A name matches a file whose name differs only in ASCII letter case, when no file has the
// exact name and exactly one has it that way.
TEST_F(FileAccessTest, OpenFallsBackToTheOneNameThatMatchesIgnoringCase)
{
    write_file("kestova.kvx", counting(11));
    write_file("Shade.ary", counting(7));
    write_file("twin.bin", counting(3));
    // Needs a file system that tells letter case apart; otherwise this would overwrite twin.bin.
    write_file("TWIN.bin", counting(4));
    write_file("exact.BIN", counting(5));
    write_file("EXACT.bin", counting(6));
    struct Case {
        char const* asked;
        std::uint32_t size; // 0: does not open
    };
    // The file sizes all differ, so the size alone tells which file was opened. "Twin.BIN" has two
    // candidates and opens neither, while "exact.BIN" also has two but matches one exactly.
    for (auto const& c : { Case { "KESTOVA.KVX", 11 }, Case { "shade.ary", 7 }, Case { "SHADE.ARY", 7 }, Case { "Twin.BIN", 0 },
             Case { "exact.BIN", 5 }, Case { "EXACT.bin", 6 }, Case { "missing.bin", 0 }, Case { "shade.ary/", 0 } }) {
        std::uint32_t size = 0;
        auto const handle = open(c.asked, size);
        EXPECT_EQ(handle != 0, c.size != 0) << c.asked;
        EXPECT_EQ(size, c.size) << c.asked;
    }
    // Creating keeps the name as given.
    std::uint16_t handle = 0;
    FileCreate(ConstByteLocation { name("KESTOVA.KVX") }, handle);
    ASSERT_NE(handle, 0);
    opened.push_back(handle);
    EXPECT_TRUE(fs::exists(dir / "KESTOVA.KVX"));
    // The older file keeps its 11 bytes: the create made a second file and did not fall back to
    // the name in lower case.
    EXPECT_EQ(fs::file_size(dir / "kestova.kvx"), 11u);
}
}
}
