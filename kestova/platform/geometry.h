// The picture geometry of the display, shared by the screen, pages and every routine that draws:
// 320 x 200 pixels, one byte (colour index) per pixel, row-major, no gaps.
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace kestova {

static_assert(std::endian::native == std::endian::little,
    "pictures are moved as little-endian words: the low byte is the left pixel");

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;
inline constexpr std::size_t kRowBytes = 320;
inline constexpr std::size_t kWordBytes = 2;
inline constexpr std::size_t kRowWords = kRowBytes / kWordBytes;
inline constexpr std::size_t kPictureBytes = kRowBytes * kHeight; // 64000
inline constexpr std::size_t kPictureWords = kPictureBytes / kWordBytes; // 32000

// Byte offset of pixel (x, y) in a picture. Callers keep (x, y) on the picture.
constexpr std::size_t PixelOffset(int x, int y)
{
    return static_cast<std::size_t>(y) * kRowBytes + static_cast<std::size_t>(x);
}

// Byte offset of the first pixel of row y.
constexpr std::size_t RowOffset(int y) { return PixelOffset(0, y); }

// Pictures start on a 64-byte boundary, a cache line and the widest vector the kernels use, so
// a whole-picture pass runs on aligned lines with no head or tail. 64000 is a multiple of 64.
inline constexpr std::size_t kPictureAlignment = 64;
static_assert(kPictureBytes % kPictureAlignment == 0);

// One off-screen picture; the screen is one too (platform::ScreenBuffer). Everything of the
// array is there (indexing, data(), size(), comparison); only the alignment is added, which
// `new` and std::make_unique honour.
struct alignas(kPictureAlignment) Page : std::array<std::uint8_t, kPictureBytes> { };

}
