// The tool's PNG pictures, on the library's PNG reader and writer (images/png_codec.h):
// indexed pictures for the archive's images, RGB pictures for palette swatches. Decoding
// failures throw Failure naming `file`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "images/png_codec.h"

namespace kvx {

using kestova::IsIndexedPng;
using kestova::kMaxPngSide;
using kestova::Rgb8Table;

// Any PNG with the colours of its pixels: an indexed one as its indices and its colour table,
// any other as 8-bit RGBA.
using ColouredPicture = kestova::PngPicture;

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
ColouredPicture DecodePng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels);
// Any PNG, as 8-bit RGB (alpha dropped, grey widened).
RgbPicture DecodeRgbPng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels);

// An 8-bit indexed PNG with a 256-entry palette.
std::vector<std::uint8_t> EncodeIndexedPng(IndexedPicture const& picture, Rgb8Table const& palette);
std::vector<std::uint8_t> EncodeRgbPng(RgbPicture const& picture);

}
