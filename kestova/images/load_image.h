// Sprites from PNG files: a PNG loaded into an image block (pages/image_block.h) by the colours
// of its pixels. Values in, results out: the block or a one-line reason; the display and the
// caller's buffers are left alone.
//
//     auto sprite = LoadImageBlock("ship.png");           // the current colour table's colours
//     if (!sprite) { std::fprintf(stderr, "%s\n", sprite.error().c_str()); return 1; }
//     PutTransparent(ConstByteLocation { *sprite }, StartOf(page), x, y);
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <span>
#include <string>

#include "kestova/images/result.h"
#include "kestova/pages/image_block.h"
#include "kestova/platform/display.h"

namespace kestova {

// Largest picture loaded: the width field holds at most 8191 pixels, and no sprite needs more
// than 16 M pixels in all.
inline constexpr int kMaxImageBlockWidth = 8191;
inline constexpr std::size_t kMaxImageBlockPixels = std::size_t { 1 } << 24;

struct PngColors {
    // A palette file (768 bytes of 6-bit components) whose colours the pixels must have; ""
    // takes the display's current colour table.
    std::string palette_file;
    // A colour that the table lacks takes the nearest entry instead of failing.
    bool nearest = false;
};

// The PNG (indexed of any depth, grey, RGB, with or without alpha) as an image block whose
// pixels are the entries of `colors_vga6` of exactly their colours, each component widened
// to 8 bits as the display shows it. A pixel of alpha 0 becomes colour 0, the transparent
// colour of the puts. A colour the table lacks fails, naming the first such pixel and its
// colour, unless `nearest`.
Result<ImageBlockBytes> ImageBlockFromPng(std::span<std::uint8_t const> png, platform::ColorTable const& colors_vga6,
    bool nearest = false);

// The same for a file, with the colours of a palette file or the current colour table; the
// reason names the file.
Result<ImageBlockBytes> LoadImageBlock(std::string const& path, PngColors const& colors = {});

}
