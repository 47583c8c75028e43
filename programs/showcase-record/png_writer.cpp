/*
 * Encodes pictures as PNG and writes the bytes to a file the caller has opened. A single picture
 * stays indexed and is scaled first when the shape asks for it; a pair becomes one RGB image in
 * which differing pixels stand out. Both ways end in the same helper, which reports either the
 * encoder's error or the file's.
 */
#include "programs/showcase-record/png_writer.h"

#include <vector>

#include "kestova/images/png_codec.h"
#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/player/study/frame_difference.h"
#include "kestova/player/study/study_views.h"

namespace kestova::recorder {

namespace {

// The encoded file written out; false and `error` when encoding or the write failed.
bool WriteEncoded(programs::OutputFile& out, Result<std::vector<std::uint8_t>> const& png, std::string& error)
{
    if (!png) {
        error = png.error();
        return false;
    }
    error.clear();
    if (!out.write(png->data(), png->size())) {
        error = out.error();
        return false;
    }
    return true;
}

}

bool WritePng(programs::OutputFile& out, Picture const& picture, OutputShape const& shape, std::string& error)
{
    auto const palette = WidenColorTable(picture.colors_vga6);
    // Declared outside the branch because pixels may refer to it until the encoder is done.
    std::vector<std::uint8_t> scaled;
    std::span<std::uint8_t const> pixels = picture.screen;
    if (!shape.native()) {
        scaled.resize(shape.pixels());
        shape.scale(picture.screen, scaled);
        pixels = scaled;
    }
    return WriteEncoded(out, EncodeIndexedPng(shape.width(), shape.height(), pixels, palette,
                                 shape.native() ? PngAspect::Display : PngAspect::Square),
        error);
}

bool WriteSideBySidePng(programs::OutputFile& out, Picture const& left, Picture const& right, std::string& error)
{
    // The pixels that differ: another index, or one whose colour differs between the two.
    auto const changes = player::CompareFrames(left.screen, left.colors_vga6, right.screen, right.colors_vga6);
    std::vector<std::uint8_t> differ(changes.pixels);
    bool any = false;
    for (std::size_t i = 0; i < differ.size(); ++i) {
        // A mark is set for a changed index or for a table entry whose colour changed. If both
        // sides hold index 7 but entry 7 is red on one and blue on the other, the pixel is marked.
        // The left index is enough for the lookup, as pixels with unequal indices are marked
        // already.
        differ[i] = static_cast<std::uint8_t>(differ[i] | static_cast<std::uint8_t>(changes.colors[left.screen[i]]));
        any = any || differ[i] != 0;
    }
    int const width = 2 * kWidth + kSideBySideGap;
    std::vector<std::uint8_t> rgb(std::size_t(width) * kHeight * 3, 0x80); // the gap is grey
    Picture const* const sides[] = { &left, &right };
    std::vector<std::uint32_t> argb(std::size_t(kWidth) * kHeight);
    for (int side = 0; side < 2; ++side) {
        auto const table = platform::BuildArgbTable(sides[side]->colors_vga6);
        // With no differences there is nothing to set off against a dimmed rest, so both pictures
        // are drawn plainly. The last argument is the length of a row in bytes.
        if (any)
            player::DrawStudyPicture(sides[side]->screen, table, differ.data(), -1, argb.data(), kWidth * sizeof(std::uint32_t));
        else
            platform::IndexedToArgb(sides[side]->screen, table, argb.data(), kWidth * sizeof(std::uint32_t));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t const color = argb[PixelOffset(x, y)];
                // The right picture begins at column kWidth + 4, after the gap. The loops never
                // touch the gap's columns, which keep their fill value.
                auto* pixel = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(side * (kWidth + kSideBySideGap) + x)) * 3];
                // The alpha byte is dropped: 0xFF102030 is stored as 0x10, 0x20, 0x30.
                pixel[0] = static_cast<std::uint8_t>(color >> 16);
                pixel[1] = static_cast<std::uint8_t>(color >> 8);
                pixel[2] = static_cast<std::uint8_t>(color);
            }
    }
    return WriteEncoded(out, EncodeRgbPng(width, kHeight, rgb), error);
}

}
