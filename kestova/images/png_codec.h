// PNG in memory, the one reader and writer of the library and its tools: any PNG read as its
// colour indices and table (indexed) or as 8-bit RGBA or RGB; 8-bit indexed and RGB PNGs
// written. Readers check the picture's size against a limit before any row is allocated or
// decoded, and read nothing outside the bytes given, whatever they hold.
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kestova/images/result.h"

namespace kestova {

// A colour table in 8 bits per component: 256 entries of red, green, blue.
using Rgb8Table = std::array<std::uint8_t, 768>;

// Largest side accepted when decoding.
inline constexpr int kMaxPngSide = 16384;

// Largest chunk held in memory while decoding (a colour table, transparency, a compressed row
// block's buffer): far above what any picture of this display needs.
inline constexpr std::size_t kMaxPngChunkBytes = 1 << 20;

// A decoded PNG with the colours of its pixels.
struct PngPicture {
    int width = 0;
    int height = 0;
    bool indexed = false;
    // Indexed: one index per pixel. Otherwise red, green, blue, alpha per pixel (grey widened,
    // 16 bits cut to 8, alpha 255 where the PNG has none); or red, green, blue alone from
    // DecodeRgbPng. Row by row.
    std::vector<std::uint8_t> pixels;
    // Indexed: red, green, blue of each entry of the PNG's table (at most 256); an index at or
    // past its end has no colour.
    std::vector<std::uint8_t> palette;
    // Indexed: the alpha of the first entries, as the PNG gives it (tRNS); the entries after
    // them are opaque.
    std::vector<std::uint8_t> palette_alpha;
};

// Whether the bytes begin as an indexed (colour type 3) PNG does.
bool IsIndexedPng(std::span<std::uint8_t const> bytes);

// Any PNG: an indexed one (bit depth 1 to 8) as its indices and table, any other as RGBA. A
// picture of more than `max_pixels` pixels is refused before its rows are decoded.
Result<PngPicture> DecodePng(std::span<std::uint8_t const> bytes, std::size_t max_pixels);
// Any PNG as 8-bit RGB (alpha dropped, grey widened, indices looked up).
Result<PngPicture> DecodeRgbPng(std::span<std::uint8_t const> bytes, std::size_t max_pixels);

// How a viewer should shape the pixels of a picture written.
enum class PngAspect {
    Square,
    // A pHYs chunk of 6 pixels per unit across and 5 down: each pixel shows 5 wide and 6 high,
    // and a 320 x 200 picture at 4:3, as the display shows it.
    Display,
};

// An 8-bit indexed PNG of `width` x `height` indices (row by row) with the 256-entry table.
// Fails only on sizes that a PNG cannot hold or pixels too few for them.
Result<std::vector<std::uint8_t>> EncodeIndexedPng(int width, int height, std::span<std::uint8_t const> pixels,
    Rgb8Table const& palette, PngAspect aspect = PngAspect::Square);
// An 8-bit RGB PNG of red, green, blue per pixel, row by row.
Result<std::vector<std::uint8_t>> EncodeRgbPng(int width, int height, std::span<std::uint8_t const> rgb);

}
