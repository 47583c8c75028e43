// The PNG writer of a build without libpng: what it writes, libpng reads back to the same
// pixels, colour table and shape, rows past a stored block's 65535 bytes too.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string_view>
#include <vector>

#include "kestova/images/png_writer.h"

namespace kestova {
namespace {

// The span points into the text and owns nothing, so the text must outlive it, as string literals
// do.
std::span<std::uint8_t const> Bytes(std::string_view text) { return { reinterpret_cast<std::uint8_t const*>(text.data()), text.size() }; }

TEST(Crc32, IsZlibsAndGoesOnFromTheBytesBefore)
{
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32(Bytes("")), 0u);
    // The second argument is the CRC of the bytes already seen, so two pieces must give the same
    // value as one pass.
    EXPECT_EQ(Crc32(Bytes("56789"), Crc32(Bytes("1234"))), 0xCBF43926u);
}

// The data of the first chunk of that type, or nothing.
std::vector<std::uint8_t> ChunkData(std::vector<std::uint8_t> const& png, char const* type)
{
    // Starts past the 8-byte PNG signature; 12 is the size of a chunk without data: length, type
    // and CRC.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        // The length is big-endian and counts the data alone.
        std::size_t const length = std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 | std::size_t(png[at + 2]) << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return { png.begin() + static_cast<std::ptrdiff_t>(at + 8), png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length) };
        at += 12 + length;
    }
    return {};
}

TEST(WriteStoredPng, ReadsBackAsWrittenIndexedOrRgbOfAnySize)
{
    struct Case {
        int width, height;
        bool indexed;
        PngAspect aspect;
    };
    // The display's picture; RGB rows past one stored block; a single pixel.
    Case const cases[] = {
        { 320, 200, true, PngAspect::Display },
        { 300, 100, false, PngAspect::Square },
        { 1, 1, true, PngAspect::Square },
    };
    Rgb8Table palette {};
    // Each entry starts 21 above the one before, modulo 256; 21 is odd, so all 256 entries differ
    // and a misplaced one shows.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (auto const& c : cases) {
        // 300 x 100 RGB makes 90000 bytes, past 65535; 320 x 200 indexed makes 64000.
        std::vector<std::uint8_t> pixels(std::size_t(c.width) * c.height * (c.indexed ? 1 : 3));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 320);
        auto const png = WriteStoredPng(c.width, c.height, pixels, c.indexed ? &palette : nullptr, c.aspect);
        std::string const what = std::to_string(c.width) + "x" + std::to_string(c.height);
        auto const read = c.indexed ? DecodePng(png, 1 << 20) : DecodeRgbPng(png, 1 << 20);
        ASSERT_TRUE(read) << what << ": " << read.error();
        EXPECT_EQ(read->width, c.width) << what;
        EXPECT_EQ(read->height, c.height) << what;
        EXPECT_EQ(read->indexed, c.indexed) << what;
        EXPECT_EQ(read->pixels, pixels) << what;
        if (c.indexed) {
            EXPECT_EQ(read->palette, std::vector<std::uint8_t>(palette.begin(), palette.end())) << what;
        }
        // 6 by 5 pixels per unit, unit 0 meaning a ratio only: 200 rows appear as tall as 240,
        // making 320 x 200 a 4:3 picture. Square pixels expect no pHYs data.
        std::vector<std::uint8_t> const shape = c.aspect == PngAspect::Display ? std::vector<std::uint8_t> { 0, 0, 0, 6, 0, 0, 0, 5, 0 }
                                                                                : std::vector<std::uint8_t> {};
        EXPECT_EQ(ChunkData(png, "pHYs"), shape) << what;
    }
}

}
}
