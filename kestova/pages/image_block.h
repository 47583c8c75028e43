// Image blocks: a 16-bit width in bits (pixels x 8), a 16-bit height, then the pixels row by
// row without gaps, one byte each. A block occupies 4 + width x height bytes.
//
// The puts draw a block into a frame (a 320 x 200 picture: a page or the screen) with the
// block's top-left pixel at (x, y), either of which may be negative; the cut at all four
// edges is settled once per call. Outcomes that callers may rely on for input out of range:
//  - a block of width or height 0, or one of which no pixel falls inside the frame, draws
//    nothing;
//  - a block whose pixels run past the end of its buffer draws only its rows that are there;
//  - a frame buffer shorter than 64000 bytes from its location receives only its whole rows.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <vector>

#include "kestova/pages/location.h"

namespace kestova {

inline constexpr std::size_t kImageHeaderBytes = 4;

// A block held by value: the header, then the pixels (images/ makes them from files and pictures).
using ImageBlockBytes = std::vector<std::uint8_t>;

struct ImageSize {
    int width = 0;  // pixels: the header's first word shifted right by 3
    int height = 0; // rows
};

// The block's size from its header; {0, 0} when fewer than 4 header bytes are there.
ImageSize ReadImageSize(ConstByteLocation const& block);

// Writes at `destination` a block with the same header, each row reversed left to right.
// The destination must not overlap the source. Rows that do not fit either buffer are left out.
void MirrorImage(ConstByteLocation const& source, ByteLocation const& destination);

// Draws the block; block pixels of colour 0 leave the frame unchanged.
void PutTransparent(ConstByteLocation const& block, ByteLocation const& frame, std::int16_t const& x, std::int16_t const& y);

// Draws the block only into frame pixels that hold colour 0.
void PutBehind(ConstByteLocation const& block, ByteLocation const& frame, std::int16_t const& x, std::int16_t const& y);

}
