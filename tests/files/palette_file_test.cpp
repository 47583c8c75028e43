/*
 * Checks that saving the colour table to a file and loading it back keep to a raw 768-byte layout,
 * whatever size the file on disk has. Each test gets its own temporary directory and a colour
 * table filled with 50; it then saves or writes a file, and compares the file's bytes or the
 * display's six-bit colours with those expected. The pattern written to files runs from 1 to 63,
 * so it cannot be mistaken for the black that stands in for what a short file lacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <string>
#include <vector>

#include "kestova/files/palette_file.h"
#include "kestova/palette/palette_registers.h"
#include "support/headless.h"

namespace kestova {
namespace {

class PaletteFile : public testing::HeadlessTest {
protected:
    PaletteFile()
    {
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's files.
        m_dir = std::filesystem::temp_directory_path() / ("kestova-palette-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        // A table that no file in these tests holds, so a load that does nothing shows.
        PaletteBuffer start {};
        std::fill(start.begin(), start.end(), std::uint8_t { 50 });
        SetPalette(ConstByteLocation { start });
    }
    ~PaletteFile() override { std::filesystem::remove_all(m_dir); }

    std::string path(char const* name) const { return (m_dir / name).string(); }

    static std::vector<std::uint8_t> Pattern(std::size_t size)
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(1 + (i * 11 + i / 7) % 63);
        return bytes;
    }
    void write(std::string const& file, std::vector<std::uint8_t> const& bytes) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test loads the file.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> read(std::string const& file)
    {
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    std::vector<std::uint8_t> colors() const { return { display.colors_vga6().begin(), display.colors_vga6().end() }; }

    std::filesystem::path m_dir;
};

TEST_F(PaletteFile, SaveThenLoadLeavesThePalette)
{
    auto const table = Pattern(kPaletteBytes);
    SetPalette(ConstByteLocation { table });
    std::string const file = path("round.ary");
    SavePaletteFile(file);
    EXPECT_EQ(read(file), table);

    // Blacking the table first means that only the load can bring the pattern back.
    PaletteBuffer black {};
    SetPalette(ConstByteLocation { black });
    LoadPaletteFile(file);
    EXPECT_EQ(colors(), table);
}

TEST_F(PaletteFile, SaveOverALongerFileLeaves768Bytes)
{
    std::string const file = path("long.ary");
    write(file, std::vector<std::uint8_t>(2000, 9));
    // The table still holds the fixture's 50s, so a 9 left over from the old file would show.
    SavePaletteFile(file);
    EXPECT_EQ(read(file), colors());
}

TEST_F(PaletteFile, LoadSetsWhatTheFileHoldsAndBlackForTheRest)
{
    struct Case {
        char const* name;
        std::size_t file_bytes; // 0: no file at all
        std::size_t from_file;  // leading table bytes taken from the file; the rest are 0
    };
    // The last size is 65539, which would be 3 if cut to 16 bits; expecting 768 bytes from the
    // file rules that out.
    for (Case c : { Case { "missing.ary", 0, 0 }, Case { "three.ary", 3, 3 }, Case { "short.ary", 767, 767 }, Case { "exact.ary", 768, 768 },
             Case { "long.ary", 2000, 768 }, Case { "huge.ary", 65536 + 3, 768 } }) {
        SCOPED_TRACE(c.name);
        std::string const file = path(c.name);
        auto const bytes = Pattern(c.file_bytes);
        if (c.file_bytes > 0)
            write(file, bytes);
        LoadPaletteFile(file);
        std::vector<std::uint8_t> expected(kPaletteBytes, 0);
        std::copy_n(bytes.begin(), c.from_file, expected.begin());
        EXPECT_EQ(colors(), expected);
    }
}

TEST_F(PaletteFile, UsesExactlyTheCallersText)
{
    // The name is the view's characters only: what follows it in memory is not part of it.
    std::string const file = path("view.ary");
    std::string const longer = file + ".not-this";
    write(file, Pattern(kPaletteBytes));
    write(longer, std::vector<std::uint8_t>(kPaletteBytes, 1));
    // A load that read on to the terminating zero would open the longer name and set every byte to
    // 1.
    LoadPaletteFile(std::string_view(longer).substr(0, file.size()));
    EXPECT_EQ(colors(), Pattern(kPaletteBytes));
}

TEST_F(PaletteFile, SaveToAPlaceThatCannotBeCreatedWritesNothing)
{
    std::string const file = path("no-such-dir/out.ary");
    SavePaletteFile(file);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}
}
