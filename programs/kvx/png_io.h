// The tool's PNG pictures, on the library's PNG reader and writer (images/png_codec.h):
// indexed pictures for the archive's images, RGB pictures for palette swatches. A decoding
// failure is a Failure naming `file`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kestova/images/png_codec.h"

namespace kestova::kvx {

// Any PNG with the colours of its pixels: an indexed one as its indices and its colour table,
// any other as 8-bit RGBA.
using ColoredPicture = PngPicture;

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

// Any PNG, refused when it has more than `max_pixels` pixels, before its rows are decoded.
Result<ColoredPicture> DecodePng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels);
// Any PNG, as 8-bit RGB (alpha dropped, grey widened).
Result<RgbPicture> DecodeRgbPng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels);

// An 8-bit indexed PNG with a 256-entry palette.
Result<std::vector<std::uint8_t>> EncodeIndexedPng(IndexedPicture const& picture, Rgb8Table const& palette);
Result<std::vector<std::uint8_t>> EncodeRgbPng(RgbPicture const& picture);

}
