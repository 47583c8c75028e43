// PNG in memory: indexed pictures for the archive's images, RGB pictures for palette swatches.
// Decoding failures throw Failure naming `file`.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

// A colour table widened to 8 bits per component: 256 entries of red, green, blue.
using Rgb8Table = std::array<std::uint8_t, 768>;

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // one colour index per pixel, row by row
};

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // red, green, blue per pixel, row by row
};

// Largest side accepted when decoding.
inline constexpr int kMaxPngSide = 16384;

// A PNG with the colours of its pixels: an indexed one as its indices and its colour table, any
// other as 8-bit RGBA.
struct ColouredPicture {
    int width = 0;
    int height = 0;
    bool indexed = false;
    // Indexed: one index per pixel. Otherwise red, green, blue, alpha per pixel (grey widened,
    // 16 bits cut to 8, alpha 255 where the PNG has none). Row by row.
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

// Any PNG, indexed of any bit depth (1 to 8) or not. Every decoder here refuses a picture of
// more than `max_pixels` pixels before its rows are decoded.
ColouredPicture DecodePng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels);
// Any PNG, as 8-bit RGB (alpha dropped, grey widened).
RgbPicture DecodeRgbPng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels);

// An 8-bit indexed PNG with a 256-entry palette.
std::vector<std::uint8_t> EncodeIndexedPng(IndexedPicture const& picture, Rgb8Table const& palette);
std::vector<std::uint8_t> EncodeRgbPng(RgbPicture const& picture);

}
