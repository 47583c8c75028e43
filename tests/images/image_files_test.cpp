// PNG sprites into image blocks by their colours, pictures saved as indexed PNGs, rectangles
// copied into blocks. Fixtures are written with libpng's own simple writer, so the reader is
// not checked only against the library's writer.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "kestova/images/copy_image.h"
#include "kestova/images/load_image.h"
#include "kestova/images/png_codec.h"
#include "kestova/images/save_picture.h"
#include "kestova/pages/image_block.h"
#include "kestova/palette/palette_registers.h"
#include "kestova/platform/presenting/indexed_to_argb.h"
#include "support/headless.h"

namespace kestova {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A PNG of `format` (PNG_FORMAT_RGBA, _RGB, _GRAY or with PNG_FORMAT_FLAG_COLORMAP) from
// `pixels`, and for a colour-mapped one an RGBA `colormap`.
Bytes WritePng(int width, int height, png_uint_32 format, Bytes const& pixels, Bytes const& colormap = {})
{
    // Uses libpng's simplified API, which needs the version set and the rest zero. The colour map
    // is RGBA, hence four bytes per entry; a row stride of 0 means tightly packed rows.
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
    png_alloc_size_t size = 0;
    // With no buffer given, this call just reports the size needed; the second call writes the
    // file and sets the size really used.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colormap.empty() ? nullptr : colormap.data()));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, colormap.empty() ? nullptr : colormap.data()));
    out.resize(size);
    return out;
}

// A colour table of distinct colours, except that entries 0 and 5 are both black, and the 8-bit
// colour of entry i as the display shows it.
platform::ColorTable Table()
{
    // Red and green alone tell the entries apart: red is i % 64 and green steps by 16 every 64
    // entries, so entry 200 is (8, 48, 4). All components stay within 6 bits.
    platform::ColorTable t {};
    for (std::size_t i = 1; i < 256; ++i) {
        t[3 * i] = static_cast<std::uint8_t>(i % 64);
        t[3 * i + 1] = static_cast<std::uint8_t>(i / 64 * 16);
        t[3 * i + 2] = static_cast<std::uint8_t>(i % 7);
    }
    // Entry 5 is at bytes 15 to 17. Making it black like entry 0 gives one colour with two
    // indices, which shows whether a lookup takes the first match or keeps an index.
    t[15] = t[16] = t[17] = 0;
    return t;
}
Bytes Rgba(platform::ColorTable const& t, std::size_t i, std::uint8_t alpha = 255)
{
    // Widened with the display's own function, because a PNG holds 8-bit components and a strict
    // match needs exactly the colour the display would show.
    return { platform::WidenVga6(t[3 * i]), platform::WidenVga6(t[3 * i + 1]), platform::WidenVga6(t[3 * i + 2]), alpha };
}
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (auto const& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes Block(int width, int height, Bytes const& pixels)
{
    // The header is two little-endian words, width in bits and then height: a width of 320 gives
    // 2560, stored as 0 and 10.
    Bytes out { static_cast<std::uint8_t>(width * 8), static_cast<std::uint8_t>(width * 8 >> 8), static_cast<std::uint8_t>(height),
        static_cast<std::uint8_t>(height >> 8) };
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

TEST(ImageBlockFromPng, MatchesEachPixelToTheEntryOfItsColor)
{
    auto const t = Table();
    // RGBA: exact colours, one fully clear pixel (any colour) and black, the first entry of it.
    auto const rgba = Concat({ Rgba(t, 7), Rgba(t, 200), { 1, 2, 3, 0 }, Rgba(t, 0), Rgba(t, 255), Rgba(t, 5) });
    // Plain RGBA pixels carry no index, so black written from entry 5 can only come back as 0, the
    // first black entry.
    auto const from_rgba = ImageBlockFromPng(WritePng(3, 2, PNG_FORMAT_RGBA, rgba), t);
    ASSERT_TRUE(from_rgba) << from_rgba.error();
    EXPECT_EQ(*from_rgba, Block(3, 2, { 7, 200, 0, 0, 255, 0 }));

    // Indexed: an index keeps itself where the table has its colour there (black 5 stays 5);
    // a moved entry goes to the table's entry of its colour; a clear entry is 0.
    auto const colormap = Concat({ Rgba(t, 0), Rgba(t, 1), Rgba(t, 2), Rgba(t, 3), Rgba(t, 4), Rgba(t, 5), Rgba(t, 9), Rgba(t, 9, 0) });
    // Index 6 has the colour of table entry 9 and becomes 9. Index 7 has that colour too, but its
    // alpha is 0, so it becomes 0.
    auto const indexed = ImageBlockFromPng(WritePng(4, 2, PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, { 5, 0, 6, 7, 1, 2, 3, 4 }, colormap), t);
    ASSERT_TRUE(indexed) << indexed.error();
    EXPECT_EQ(*indexed, Block(4, 2, { 5, 0, 9, 0, 1, 2, 3, 4 }));
}

TEST(ImageBlockFromPng, AColorTheTableLacksNamesItsPixelOrTakesTheNearest)
{
    auto const t = Table();
    // Entry 40 nudged by one step of 8 bits: no entry has that colour.
    auto off = Rgba(t, 40);
    off[2] = static_cast<std::uint8_t>(off[2] + 1);
    // The odd colour goes last, in the second row of three, so the message has to name it as
    // column 2, row 1, both counted from 0.
    auto const png = WritePng(3, 2, PNG_FORMAT_RGBA, Concat({ Rgba(t, 1), Rgba(t, 2), Rgba(t, 3), Rgba(t, 4), Rgba(t, 6), off }));
    auto const strict = ImageBlockFromPng(png, t);
    ASSERT_FALSE(strict);
    char expected[96];
    std::snprintf(expected, sizeof expected, "pixel (2, 1) has colour #%02x%02x%02x, which the colour table does not hold", off[0],
        off[1], off[2]);
    EXPECT_EQ(strict.error(), expected);

    // The third argument allows the nearest entry instead of an error. One step of blue away from
    // entry 40 is closer to it than to the others, so 40 comes back.
    auto const nearest = ImageBlockFromPng(png, t, true);
    ASSERT_TRUE(nearest) << nearest.error();
    EXPECT_EQ(*nearest, Block(3, 2, { 1, 2, 3, 4, 6, 40 }));
}

TEST(ImageBlockFromPng, RefusesWhatIsNoSpriteBeforeDecodingIt)
{
    auto const t = Table();
    auto const png = WritePng(2, 2, PNG_FORMAT_GRAY, { 0, 0, 0, 0 });
    // Half the file keeps the signature intact, so it is recognised as a PNG and fails later for
    // its missing end.
    Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    // IHDR says 8192 x 1 and 5000 x 5000; the CRC is not what fails them.
    auto with_size = [&](std::uint32_t w, std::uint32_t h) {
        // Width and height are big-endian at bytes 16 and 20, after the 8-byte signature and the
        // chunk's length and type. The pixel data stays that of a 1 x 1 picture, so the refusal
        // has to come from the header.
        Bytes out = WritePng(1, 1, PNG_FORMAT_GRAY, { 0 });
        for (int i = 0; i < 4; ++i) {
            out[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            out[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        // The checksum covers the chunk's type and its 13 data bytes, 17 bytes from offset 12, and
        // is stored right after them at 29. Left stale, it would give the reader another reason to
        // refuse the file.
        std::uint32_t const crc = static_cast<std::uint32_t>(::crc32(::crc32(0, nullptr, 0), out.data() + 12, 17));
        for (int i = 0; i < 4; ++i)
            out[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        return out;
    };
    // The width limit comes from the block header: 8191 * 8 is 65528 and fits 16 bits, 8192 * 8 is
    // 65536 and does not. 5000 x 5000 passes that limit but has 25000000 pixels, over the 16777216
    // allowed.
    struct Case {
        char const* name;
        Bytes bytes;
        char const* error;
    } const cases[] = {
        { "empty", {}, "not a PNG file" },
        { "text", { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd' }, "not a PNG file" },
        { "cut short", cut, "bad PNG: file cut short" },
        { "too wide", with_size(8192, 1), "8192 pixels wide; an image block holds at most 8191" },
        { "too many pixels", with_size(5000, 5000), "5000x5000 is too large (at most 16777216 pixels)" },
    };
    for (auto const& c : cases) {
        auto const block = ImageBlockFromPng(c.bytes, t);
        ASSERT_FALSE(block) << c.name;
        EXPECT_EQ(block.error(), c.error) << c.name;
    }
}

// The peak resident memory a call adds, measured in a child process so that neither the
// test's own allocations nor a freed buffer hide it.
std::size_t PeakBytesAdded(std::function<void()> const& call)
{
    // VmHWM is the process's peak resident size in kB, which does not drop when memory is freed.
    // The number after the six characters of the label is turned into bytes; 0 means the line was
    // not found.
    auto high_water = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stoull(line.substr(6)) * 1024;
        return 0ull;
    };
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    pid_t const child = ::fork();
    // The child measures before and after the call, so what it inherited is not counted. It leaves
    // through _exit, so that it neither runs the remaining tests nor the parent's cleanup.
    if (child == 0) {
        auto const before = high_water();
        call();
        std::uint64_t const added = high_water() - before;
        (void)!::write(fds[1], &added, sizeof added);
        ::_exit(0);
    }
    ::close(fds[1]);
    // Starts at the largest value, so a child that dies before writing makes the caller's limit
    // fail. The parent has closed its own write end by now; otherwise the read would wait forever
    // in that case.
    std::uint64_t added = UINT64_MAX;
    EXPECT_EQ(::read(fds[0], &added, sizeof added), static_cast<ssize_t>(sizeof added));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<std::size_t>(added);
}

TEST(ImageBlockFromPng, AChunkDeclaringGigabytesCostsNoMemory)
{
    // A 1 x 1 grey PNG with one more chunk before its pixels that declares 0x7fffffff bytes and
    // holds three: 44 bytes in all for the text chunks.
    auto bomb = [](char const* type) {
        Bytes out = WritePng(1, 1, PNG_FORMAT_GRAY, { 0 });
        Bytes const chunk = { 0x7f, 0xff, 0xff, 0xff, static_cast<std::uint8_t>(type[0]), static_cast<std::uint8_t>(type[1]),
            static_cast<std::uint8_t>(type[2]), static_cast<std::uint8_t>(type[3]), 0x78, 0x9c, 0x00 };
        // Offset 33 is directly after the header chunk: 8 bytes of signature, then 4 of length, 4
        // of type, 13 of data and 4 of checksum.
        out.insert(out.begin() + 33, chunk.begin(), chunk.end());
        return out;
    };
    auto const t = Table();
    // Runs through chunks of known types, an unknown ancillary one and the pixel data itself,
    // since a reader may handle each of these by a different path.
    for (char const* type : { "tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf", "prIV", "IDAT" }) {
        auto const png = bomb(type);
        std::size_t const added = PeakBytesAdded([&] {
            (void)ImageBlockFromPng(png, t);
            (void)DecodePng(png, std::size_t { 1 } << 24);
        });
        // The limit of 32 MiB leaves room for ordinary working memory, yet is far below the 2 GiB
        // a reader would touch if it filled a buffer of the declared length.
        EXPECT_LT(added, std::size_t { 32 } << 20) << type;
        // Called again here because the result of the call in the child process is lost with it.
        auto const block = ImageBlockFromPng(png, t);
        ASSERT_FALSE(block) << type;
        EXPECT_EQ(block.error(), "bad PNG: file cut short") << type;
    }
}

class PictureFiles : public testing::HeadlessTest {
protected:
    PictureFiles()
    {
        // The process id and the test's name keep folders apart when several tests run at once.
        m_dir = fs::temp_directory_path() / ("kestova-images-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    // Runs after a failed assertion too, so the folder does not outlive the test.
    ~PictureFiles() override { fs::remove_all(m_dir); }
    // An empty name gives the folder itself, which the failed-save test uses to change its
    // permissions and list it.
    std::string path(char const* name) const { return (m_dir / name).string(); }
    static void Write(std::string const& p, Bytes const& bytes)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when the next call opens it.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes Read(std::string const& p)
    {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path m_dir;
};

TEST_F(PictureFiles, LoadsWithTheCurrentColorTableOrAPaletteFile)
{
    auto const t = Table();
    Write(path("sprite.png"), WritePng(2, 1, PNG_FORMAT_RGBA, Concat({ Rgba(t, 30), Rgba(t, 31) })));
    Write(path("table.ary"), Bytes(t.begin(), t.end()));

    SetPalette(ConstByteLocation { t });
    auto const current = LoadImageBlock(path("sprite.png"));
    ASSERT_TRUE(current) << current.error();
    EXPECT_EQ(*current, Block(2, 1, { 30, 31 }));

    // With every entry black, the sprite's two colours match nothing. The load must then fail with
    // the current table and succeed with the palette file, which proves which table was used.
    platform::ColorTable black {};
    SetPalette(ConstByteLocation { black });
    EXPECT_FALSE(LoadImageBlock(path("sprite.png")));
    auto const from_file = LoadImageBlock(path("sprite.png"), { path("table.ary") });
    ASSERT_TRUE(from_file) << from_file.error();
    EXPECT_EQ(*from_file, *current);
    EXPECT_EQ(display.colors_vga6(), black) << "loading leaves the colour table alone";

    // Each file misses by the smallest step: one byte short of 768, and a component of 64 where 63
    // is the largest.
    Write(path("short.ary"), Bytes(767, 1));
    Write(path("bright.ary"), Bytes(768, 64));
    struct Case {
        std::string png, palette, error;
    } const cases[] = {
        { path("missing.png"), "", "cannot read '" + path("missing.png") + "': No such file or directory" },
        { path("table.ary"), "", "'" + path("table.ary") + "': not a PNG file" },
        { path("sprite.png"), path("missing.ary"), "cannot read '" + path("missing.ary") + "': No such file or directory" },
        { path("sprite.png"), path("short.ary"), "'" + path("short.ary") + "': a palette file is 768 bytes, this one is 767" },
        { path("sprite.png"), path("bright.ary"), "'" + path("bright.ary") + "': byte 0 is 64, over 63" },
    };
    for (auto const& c : cases) {
        auto const block = LoadImageBlock(c.png, { c.palette });
        ASSERT_FALSE(block) << c.error;
        EXPECT_EQ(block.error(), c.error);
    }
}

TEST_F(PictureFiles, ASavedPageIsIndexedWithItsColorsAtTheDisplaysShape)
{
    auto const t = Table();
    SetPalette(ConstByteLocation { t });
    Page page {};
    // The value grows by 4 or 5 per pixel and wraps at 256, so neighbours differ and over the page
    // every index occurs, including both black entries.
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 31 / 7);
    ASSERT_TRUE(SavePng(path("page.png"), StartOf(page)));
    auto const bytes = Read(path("page.png"));

    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    // Must be checked before the format is set below: up to then it describes the file, afterwards
    // the layout asked of the reader.
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    EXPECT_EQ(image.colormap_entries, 256u);
    // Asks for one index per pixel and three bytes per colour map entry, so that indices and
    // colours can be compared separately; 256 entries make 768 bytes.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    Bytes indices(PNG_IMAGE_SIZE(image));
    Bytes colormap(PNG_IMAGE_COLORMAP_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, indices.data(), 0, colormap.data()));
    ASSERT_EQ(colormap.size(), 768u);
    for (std::size_t i = 0; i < 768; ++i)
        ASSERT_EQ(colormap[i], platform::WidenVga6(t[i])) << "component " << i;
    EXPECT_TRUE(std::equal(page.begin(), page.end(), indices.begin()));
    // pHYs: 6 pixels per unit across, 5 down, unit unknown.
    std::uint8_t const phys[] = { 0, 0, 0, 9, 'p', 'H', 'Y', 's', 0, 0, 0, 6, 0, 0, 0, 5, 0 };
    // Searches for the chunk's length, type and data without its checksum. At 6 by 5 pixels per
    // unit, 320 x 200 measures 53.3 by 40 units, the 4:3 shape of the display.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(phys), std::end(phys)), bytes.end());

    // Read back, it gives the page as a block, and the screen saves the same way.
    auto const block = LoadImageBlock(path("page.png"));
    ASSERT_TRUE(block) << block.error();
    // Holds for index 5 as well, although entry 0 is the same black, because an indexed PNG keeps
    // an index whose colour the table has in the same place.
    EXPECT_EQ(*block, CopyImageBlock(StartOf(page), 0, 0, 320, 200));
    std::copy(page.begin(), page.end(), screen().begin());
    ASSERT_TRUE(SaveScreenPng(path("screen.png")));
    // Equal bytes mean that both ways of saving use the same colours, shape and encoding, and that
    // nothing in the file varies from one save to the next.
    EXPECT_EQ(Read(path("screen.png")), bytes);
}

TEST_F(PictureFiles, AFailedSaveSaysWhyAndLeavesWhatWasThere)
{
    Page page {};
    auto const status = SavePng(path("no-such-folder/page.png"), StartOf(page));
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "cannot write '" + path("no-such-folder/page.png") + "': No such file or directory");
    Write(path("kept.png"), { 1, 2, 3 });
    // Without write permission on the folder no file can be created or renamed in it, so a save
    // that goes through a temporary file has to fail.
    fs::permissions(path(""), fs::perms::owner_read | fs::perms::owner_exec);
    bool const writable = ::access(path("").c_str(), W_OK) == 0; // root writes anyway
    auto const refused = SavePng(path("kept.png"), StartOf(page));
    // Given back before any check, so that the listing below and the removal of the folder work
    // whatever the outcome.
    fs::permissions(path(""), fs::perms::owner_all);
    if (!writable) {
        EXPECT_FALSE(refused);
    }
    // Depends on the save's own result, not on the permission: wherever a save is refused, the old
    // three bytes must still be there.
    if (!refused) {
        EXPECT_EQ(Read(path("kept.png")), Bytes({ 1, 2, 3 }));
    }
    // Just kept.png may remain, overwritten or not; a second entry would be a leftover of one of
    // the two saves.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST(CopyImageBlock, CopiesTheRectangleCutToThePicture)
{
    Page page {};
    // Values rise by 1 to the right and by 3 downwards, so a copy that is off by a column or a row
    // shows up.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            page[PixelOffset(x, y)] = static_cast<std::uint8_t>(x + 3 * y);
    // Builds the expected block pixel by pixel without any cutting, so the cases must pass a
    // rectangle that is already inside the picture.
    auto pixels_of = [&](int x, int y, int w, int h) {
        Bytes out;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                out.push_back(page[PixelOffset(x + c, y + r)]);
        return Block(w, h, out);
    };
    // Cutting keeps what lies inside: columns -2 to 1 and rows -1 to 1 leave 2 x 2 pixels from (0,
    // 0). The extreme values check the arithmetic, as INT_MAX + INT_MAX does not fit an int; a
    // rectangle with nothing inside gives a bare header of size 0 x 0.
    struct Case {
        int x, y, width, height;
        Bytes expected;
    } const cases[] = {
        { 10, 20, 3, 2, pixels_of(10, 20, 3, 2) },
        { -2, -1, 4, 3, pixels_of(0, 0, 2, 2) },              // cut at the top-left corner
        { 318, 199, 5, 5, pixels_of(318, 199, 2, 1) },        // and at the bottom-right
        { 0, 0, 320, 200, pixels_of(0, 0, 320, 200) },
        { 320, 0, 4, 4, Block(0, 0, {}) },                    // nothing inside
        { 5, 5, 0, 3, Block(0, 0, {}) },
        { 5, 5, -4, 3, Block(0, 0, {}) },
        { INT_MIN, INT_MIN, INT_MAX, INT_MAX, Block(0, 0, {}) },
        { INT_MAX, 0, INT_MAX, 10, Block(0, 0, {}) },
        { -10, 0, INT_MAX, 1, pixels_of(0, 0, 320, 1) },
    };
    for (auto const& c : cases)
        EXPECT_EQ(CopyImageBlock(StartOf(page), c.x, c.y, c.width, c.height), c.expected) << c.x << ", " << c.y << " " << c.width << "x" << c.height;

    // A buffer of two rows gives those, the rest colour 0.
    ConstByteLocation const two_rows { std::span(page).first(2 * kRowBytes) };
    // The rectangle covers rows 1 and 2, and the buffer ends after row 1. The block keeps its
    // height of 2, since it is cut to the picture and not to the buffer.
    EXPECT_EQ(CopyImageBlock(two_rows, 0, 1, 2, 2), Block(2, 2, { page[PixelOffset(0, 1)], page[PixelOffset(1, 1)], 0, 0 }));
}

}
}
