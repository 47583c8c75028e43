// PC Screen Font files, versions 1 and 2, plain and gzip-compressed, built here byte by byte;
// and every font of /usr/share/consolefonts where that folder is there.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>

#include "kestova/text/draw_text.h"
#include "kestova/text/psf_font.h"

namespace kestova {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first; the casts drop the higher bits, so Le32 can pass its two halves through here,
// the low one first.
void Le16(Bytes& b, unsigned v) { b.push_back(static_cast<std::uint8_t>(v)), b.push_back(static_cast<std::uint8_t>(v >> 8)); }
void Le32(Bytes& b, std::uint32_t v) { Le16(b, v & 0xFFFF), Le16(b, v >> 16); }

// Glyph i, row y: the byte (i + y) * 37, repeated across the row's bytes.
std::uint8_t RowByte(std::uint32_t glyph, int y) { return static_cast<std::uint8_t>((glyph + static_cast<std::uint32_t>(y)) * 37); }

// A version 1 file: four header bytes, then one byte per row since the width is fixed at 8, so the
// height is also the bytes per glyph. Bit 0 of the third byte says 512 glyphs, bit 1 says that a
// table follows. With 256 glyphs of height 8 the table starts at 4 + 2048 = 2052.
Bytes Psf1(int height, bool glyphs512, bool table)
{
    Bytes b { 0x36, 0x04, static_cast<std::uint8_t>((glyphs512 ? 1 : 0) | (table ? 2 : 0)), static_cast<std::uint8_t>(height) };
    std::uint32_t const count = glyphs512 ? 512 : 256;
    for (std::uint32_t i = 0; i < count; ++i)
        for (int y = 0; y < height; ++y)
            b.push_back(RowByte(i, y));
    // The table has one entry per glyph in glyph order, closed by 0xFFFF; 0xFFFE opens a sequence.
    // An entry is 4 bytes here, but glyph 1's is 12, which the cut-short case below counts on.
    if (table)
        for (std::uint32_t i = 0; i < count; ++i) {
            // Glyph i draws U+2000 + i; glyph 1 also 'x', and the sequence "e" + acute.
            Le16(b, 0x2000 + i);
            if (i == 1)
                Le16(b, 'x'), Le16(b, 0xFFFE), Le16(b, 'e'), Le16(b, 0x301);
            Le16(b, 0xFFFF);
        }
    return b;
}

Bytes Psf2(std::uint32_t width, std::uint32_t height, std::uint32_t count, bool table)
{
    // Rows are padded to whole bytes: a width of 12 takes 2 bytes, and so does 9.
    std::uint32_t const row_bytes = (width + 7) / 8;
    Bytes b { 0x72, 0xB5, 0x4A, 0x86 };
    // After the signature come version, header size, flags, glyph count, bytes per glyph, height
    // and width: seven words, which with the signature make the 32 bytes given as the header size.
    for (std::uint32_t v : { 0u, 32u, table ? 1u : 0u, count, row_bytes * height, height, width })
        Le32(b, v);
    for (std::uint32_t i = 0; i < count; ++i)
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t k = 0; k < row_bytes; ++k)
                b.push_back(RowByte(i, static_cast<int>(y)));
    // Version 2 tables are UTF-8, with 0xFE opening a sequence and 0xFF closing an entry. 'A' + i
    // is written as one byte, so a font with a table must keep to 63 glyphs or fewer to stay
    // within ASCII.
    if (table)
        for (std::uint32_t i = 0; i < count; ++i) {
            b.push_back(static_cast<std::uint8_t>('A' + i)); // glyph i draws 'A' + i
            if (i == 2)
                for (std::uint8_t c : std::initializer_list<std::uint8_t> { 0xE2, 0x94, 0x80, 0xFE, 0x61, 0x62 }) // and U+2500; then "ab"
                    b.push_back(c);
            b.push_back(0xFF);
        }
    return b;
}

Bytes Gzip(Bytes const& plain)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // format.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes packed(deflateBound(&stream, static_cast<uLong>(plain.size())) + 32);
    stream.next_in = const_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    // One call with Z_FINISH can end the stream because the buffer holds at least deflateBound
    // bytes; total_out then gives the real length to keep.
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

Font Parse(Bytes const& bytes)
{
    std::string error;
    auto font = ParsePsf(bytes, error);
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded here
    // and a built-in font is returned to let the caller go on without an empty optional.
    EXPECT_TRUE(font) << error;
    return font ? *font : Font8x8();
}

// Whether glyph `glyph` of `font` holds the rows RowByte made.
bool HoldsRows(Font const& font, std::uint32_t glyph)
{
    // The leftmost pixel is the top bit of its byte. Glyph 2, row 1 is 3 * 37 = 111, or 01101111:
    // pixel 0 is clear, pixels 1 and 2 are set. As RowByte repeats across a row, x % 8 is enough
    // for wide glyphs too.
    for (int y = 0; y < font.height(); ++y)
        for (int x = 0; x < font.width(); ++x)
            if (font.pixel(glyph, x, y) != (((RowByte(glyph, y) >> (7 - x % 8)) & 1) != 0))
                return false;
    return true;
}

TEST(PsfFont, VersionOneWithItsUnicodeTable)
{
    auto const font = Parse(Psf1(14, false, true));
    EXPECT_EQ(font.width(), 8);
    EXPECT_EQ(font.height(), 14);
    EXPECT_EQ(font.glyph_count(), 256u);
    EXPECT_EQ(font.glyph_for(U'\u2000'), 0u);
    EXPECT_EQ(font.glyph_for(U'\u20ff'), 255u);
    EXPECT_EQ(font.glyph_for('x'), 1u);
    EXPECT_FALSE(font.has('e')) << "a sequence names no single character";
    EXPECT_TRUE(HoldsRows(font, 0) && HoldsRows(font, 1) && HoldsRows(font, 255));
    EXPECT_EQ(Parse(Psf1(8, true, true)).glyph_count(), 512u);
}

TEST(PsfFont, WithoutATableGlyphIDrawsCharacterI)
{
    auto const font = Parse(Psf1(8, false, false));
    EXPECT_EQ(font.glyph_for('A'), 65u);
    EXPECT_EQ(font.glyph_for(255), 255u);
    EXPECT_FALSE(font.has(256));
    EXPECT_EQ(font.glyph_for(U'\u2500'), font.glyph_for('?')) << "what it lacks draws as '?'";
}

TEST(PsfFont, VersionTwoOfAnyWidthDrawsWithTheSameCalls)
{
    auto const font = Parse(Psf2(12, 20, 3, true));
    EXPECT_EQ(font.width(), 12);
    EXPECT_EQ(font.height(), 20);
    EXPECT_EQ(font.glyph_for('C'), 2u);
    EXPECT_EQ(font.glyph_for(U'\u2500'), 2u);
    EXPECT_FALSE(font.has('a'));
    EXPECT_TRUE(HoldsRows(font, 2));
    // The width is that of the longest line: three characters of 12 pixels.
    EXPECT_EQ(TextWidth("ABC\nA", font), 36);
    Page page {};
    DrawText(StartOf(page), 10, 30, "C", 5, font);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(page[PixelOffset(10 + x, 30 + y)], font.pixel(2, x, y) ? 5 : 0) << x << "," << y;
}

TEST(PsfFont, GzipCompressedFontsReadAsTheirPlainBytes)
{
    for (auto const& plain : { Psf1(16, true, true), Psf2(9, 11, 4, true) }) {
        auto const a = Parse(plain), b = Parse(Gzip(plain));
        ASSERT_EQ(a.glyph_count(), b.glyph_count());
        // The unpacked glyphs are held against the rows they were built from, not against the
        // plain font, so a mistake common to both readings would show as well.
        for (std::uint32_t g = 0; g < a.glyph_count(); ++g)
            ASSERT_TRUE(HoldsRows(b, g));
        EXPECT_EQ(a.glyph_for('B'), b.glyph_for('B'));
    }
}

TEST(PsfFont, MalformedFontsAreRefusedWithTheirReason)
{
    // Overwrites one header word, counted with the signature as word 0: 2 is the header size, 4
    // the count, 5 the bytes per glyph, 7 the width. The font beneath is 52 bytes: 32 of header,
    // 16 of glyphs and 4 of table, hence the 20 bytes reported when the count claims 60000.
    auto psf2_with = [](std::size_t field, std::uint32_t value) {
        auto b = Psf2(8, 8, 2, true);
        for (int i = 0; i < 4; ++i)
            b[field * 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        return b;
    };
    auto cut = [](Bytes b, std::size_t keep) {
        b.resize(keep);
        return b;
    };
    auto gz_cut = Gzip(Psf2(8, 8, 40, true));
    gz_cut.resize(gz_cut.size() / 2);
    // Eight MiB of zeros pack into a few kilobytes, so only a limit on the unpacked size can
    // refuse them.
    Bytes bomb(8 << 20, 0);
    struct Case {
        char const* name;
        Bytes bytes;
        char const* error;
    };
    // The expected figures follow from the cuts. Of the version 1 table 100 bytes stay: 4 for
    // glyph 0, 12 for glyph 1 and 84 for the 21 glyphs after them, so glyph 23 is the first
    // without an entry. The version 2 table keeps 2 bytes, the whole entry of glyph 0, and ends at
    // glyph 1.
    Case const cases[] = {
        { "empty", {}, "not a PC Screen Font (no PSF 1 or 2 signature)" },
        { "other", { 'G', 'I', 'F', '8' }, "not a PC Screen Font (no PSF 1 or 2 signature)" },
        { "psf1 header", { 0x36, 0x04, 0 }, "header cut short (3 of 4 bytes)" },
        { "psf1 height 0", { 0x36, 0x04, 0, 0 }, "glyph size 8 x 0 is not 1 to 64" },
        { "psf1 glyphs", cut(Psf1(8, false, false), 1000), "the glyphs are cut short (996 of 2048 bytes)" },
        { "psf1 table", cut(Psf1(8, false, true), 2052 + 100), "Unicode table ends at glyph 23 of 256" },
        { "psf2 header", cut(Psf2(8, 8, 2, true), 20), "header cut short (20 of 32 bytes)" },
        { "psf2 header size", psf2_with(2, 1u << 30), "header size 1073741824 does not fit the file" },
        { "psf2 small header", psf2_with(2, 16), "header size 16 does not fit the file" },
        { "psf2 width", psf2_with(7, 65), "glyph size 65 x 8 is not 1 to 64" },
        { "psf2 count 0", psf2_with(4, 0), "glyph count 0 is not 1 to 65536" },
        { "psf2 huge count", psf2_with(4, 0xFFFFFFFF), "glyph count 4294967295 is not 1 to 65536" },
        { "psf2 glyph bytes", psf2_with(5, 9), "glyph size of 9 bytes does not match 8 x 8" },
        { "psf2 glyphs", psf2_with(4, 60000), "the glyphs are cut short (20 of 480000 bytes)" },
        { "psf2 table", cut(Psf2(8, 8, 2, true), 32 + 16 + 2), "Unicode table ends at glyph 1 of 2" },
        { "gzip cut", gz_cut, "damaged or cut-short gzip data" },
        { "gzip bomb", Gzip(bomb), "expands to more than any font" },
    };
    for (auto const& c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePsf(c.bytes, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    std::string error;
    // A file that cannot be read says why, as the system does.
    EXPECT_FALSE(LoadPsf("/nonexistent/font.psf", error));
    EXPECT_EQ(error, "cannot read font '/nonexistent/font.psf': No such file or directory");
    // On Linux a folder can be opened for reading and fails only at the read, so this reaches
    // another error than the missing file does.
    EXPECT_FALSE(LoadPsf("/", error));
    EXPECT_EQ(error, "cannot read font '/': Is a directory");
    // This device never comes to an end, so the loader has to stop by a limit of its own while
    // reading.
    if (std::filesystem::exists("/dev/zero")) {
        EXPECT_FALSE(LoadPsf("/dev/zero", error));
        EXPECT_EQ(error, "font '/dev/zero': larger than any font");
    }
}

TEST(PsfFont, EveryConsoleFontOfThisMachineLoads)
{
    std::filesystem::path const folder = "/usr/share/consolefonts";
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure))
        GTEST_SKIP() << folder << " is not there";
    int loaded = 0;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        auto const name = entry.path().filename().string();
        // A search within the name, not a test of its ending, also takes in compressed fonts named
        // .psf.gz.
        if (name.find(".psf") == std::string::npos)
            continue;
        std::string error;
        auto const font = LoadPsf(entry.path().string(), error);
        ASSERT_TRUE(font) << error;
        EXPECT_TRUE(font->has('A')) << name;
        ++loaded;
    }
    // Without this the test would pass on a folder where no name matched and nothing was loaded.
    EXPECT_GT(loaded, 0);
}

}
}
