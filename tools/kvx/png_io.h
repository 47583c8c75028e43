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

// An indexed PNG of any bit depth (1 to 8), one byte per pixel. Its palette is not used.
// A picture of more than `max_pixels` pixels is refused before its rows are decoded.
IndexedPicture DecodeIndexedPng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels);
// Any PNG, as 8-bit RGB (alpha dropped, grey widened).
RgbPicture DecodeRgbPng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels);

// An 8-bit indexed PNG with a 256-entry palette.
std::vector<std::uint8_t> EncodeIndexedPng(IndexedPicture const& picture, Rgb8Table const& palette);
std::vector<std::uint8_t> EncodeRgbPng(RgbPicture const& picture);

}
