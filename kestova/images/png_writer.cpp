/*
 * Builds a whole PNG in memory without compressing: WriteStoredPng puts a filter byte before each
 * row, StoredZlib wraps the result as a zlib stream, and PutChunk frames each part with its length
 * and CRC. Chunk order matters: the header first, table and aspect before the pixels, the end mark
 * last.
 */
#include "kestova/images/png_writer.h"

#include <algorithm>
#include <array>

namespace kestova {

namespace {

// Computed at compile time: entry n is the CRC remainder of byte n, lowest bit first. For n = 128,
// seven shifts leave 1 and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Highest byte first, as PNG stores its numbers: 320 becomes 0, 0, 1, 64.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the CRC covers type and data, hence `start` is taken
// after the length. The type's terminating zero is not written.
void PutChunk(std::vector<std::uint8_t>& out, char const (&type)[5], std::span<std::uint8_t const> data)
{
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t const start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span(out).subspan(start)));
}

// The zlib stream of `raw`, stored: no compression, blocks of at most 65535 bytes, Adler-32.
std::vector<std::uint8_t> StoredZlib(std::span<std::uint8_t const> raw)
{
    constexpr std::size_t kBlock = 65535;
    std::vector<std::uint8_t> out { 0x78, 0x01 }; // deflate, 32K window, no dictionary, fastest
    out.reserve(raw.size() + raw.size() / kBlock * 5 + 16);
    std::uint32_t a = 1, b = 0;
    std::size_t at = 0;
    // Runs once even for empty input, since a deflate stream needs a block marked last.
    do {
        std::size_t const size = std::min(kBlock, raw.size() - at);
        bool const last = at + size == raw.size();
        out.push_back(last ? 1 : 0);
        // The length goes low byte first, then its complement. A 320 x 200 indexed picture has 321
        // * 200 = 64200 bytes with its filter bytes, giving C8 FA 37 05 in a single block.
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        out.push_back(static_cast<std::uint8_t>(~size));
        out.push_back(static_cast<std::uint8_t>(~size >> 8));
        for (std::size_t i = at; i < at + size; ++i) {
            a = (a + raw[i]) % 65521;
            b = (b + a) % 65521;
        }
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    // The Adler-32 is stored highest byte first, unlike the block lengths.
    Put32(out, b << 16 | a);
    return out;
}

}

// Inverting on entry and exit lets calls chain: the CRC of one part, passed in with the next part,
// gives the CRC of both together.
std::uint32_t Crc32(std::span<std::uint8_t const> bytes, std::uint32_t crc)
{
    crc = ~crc;
    for (std::uint8_t const byte : bytes)
        crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> WriteStoredPng(int width, int height, std::span<std::uint8_t const> pixels, Rgb8Table const* palette, PngAspect aspect)
{
    std::size_t const row_bytes = static_cast<std::size_t>(width) * (palette ? 1 : 3);
    std::vector<std::uint8_t> rows;
    rows.reserve((row_bytes + 1) * static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        rows.push_back(0);
        // Relies on the caller's check that `pixels` holds every row; subspan does not test its
        // range.
        auto const row = pixels.subspan(y * row_bytes, row_bytes);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    std::vector<std::uint8_t> out { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    // 8 bits, indexed or RGB, deflate, the PNG filters, no interlace.
    header.insert(header.end(), { 8, static_cast<std::uint8_t>(palette ? 3 : 2), 0, 0, 0 });
    PutChunk(out, "IHDR", header);
    if (palette)
        PutChunk(out, "PLTE", *palette);
    if (aspect == PngAspect::Display) {
        std::vector<std::uint8_t> shape;
        Put32(shape, 6);
        Put32(shape, 5);
        shape.push_back(0); // no unit: the aspect alone
        PutChunk(out, "pHYs", shape);
    }
    PutChunk(out, "IDAT", StoredZlib(rows));
    PutChunk(out, "IEND", {});
    return out;
}

}
