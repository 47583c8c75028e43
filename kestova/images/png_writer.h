// PNG bytes made without a compressor, for a build without libpng (the browser's): each row
// after its filter byte (0, none), in stored deflate blocks, in one IDAT chunk. Every PNG reader
// reads it; it is about as large as the pixels.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <span>
#include <vector>

#include "kestova/images/png_codec.h"

namespace kestova {

// CRC-32 (zlib's, PNG's) of `bytes`, going on from the CRC of the bytes before them (0: none).
std::uint32_t Crc32(std::span<std::uint8_t const> bytes, std::uint32_t crc = 0);

// `width` x `height` pixels, row by row: indices into `palette` (256 entries), or red, green,
// blue without one. The caller has checked the sizes (EncodeIndexedPng, EncodeRgbPng do).
std::vector<std::uint8_t> WriteStoredPng(int width, int height, std::span<std::uint8_t const> pixels, Rgb8Table const* palette, PngAspect aspect);

}
