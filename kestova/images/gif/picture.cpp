/*
 * Pictures are compared by the colour each pixel shows, not by its index: ComputeVisibleColors
 * turns indices into packed colours, and FindChangedBox takes two such results and finds where
 * they differ.
 */
#include "kestova/images/gif/picture.h"

#include <algorithm>

namespace kestova::images::gif {

Picture Picture::Of(platform::Frame const& frame)
{
    Picture picture;
    picture.screen = frame.screen;
    picture.colors_vga6 = frame.colors_vga6;
    return picture;
}

ColorTableRgb8 WidenColorTable(platform::ColorTable const& colors_vga6)
{
    ColorTableRgb8 rgb8;
    // The table keeps 6 bits; mask anyway so a stray high bit cannot widen past 255.
    std::transform(colors_vga6.begin(), colors_vga6.end(), rgb8.begin(), [](std::uint8_t v) { return platform::WidenVga6(v); });
    return rgb8;
}

void ComputeVisibleColors(Picture const& picture, VisibleColors& out)
{
    std::array<std::uint32_t, 256> lookup;
    auto const rgb8 = WidenColorTable(picture.colors_vga6);
    // The 256 entries are packed once, so each of the 64000 pixels costs one lookup; entry i has
    // its components at 3i, 3i + 1 and 3i + 2.
    for (std::size_t i = 0; i < lookup.size(); ++i)
        lookup[i] = std::uint32_t { rgb8[3 * i] } << 16 | std::uint32_t { rgb8[3 * i + 1] } << 8 | rgb8[3 * i + 2];
    std::transform(picture.screen.begin(), picture.screen.end(), out.begin(), [&](std::uint8_t index) { return lookup[index]; });
}

ChangedBox FindChangedBox(VisibleColors const& before, VisibleColors const& after)
{
    ChangedBox box;
    for (int y = 0; y < kHeight; ++y) {
        auto const* a = &before[RowOffset(y)];
        auto const* b = &after[RowOffset(y)];
        int first = 0;
        while (first < kWidth && a[first] == b[first])
            ++first;
        if (first == kWidth)
            continue;
        int last = kWidth - 1;
        // This needs no bounds check: the row differs at `first`, so the scan stops there at the
        // latest.
        while (a[last] == b[last])
            --last;
        box.left = std::min(box.left, first);
        box.right = std::max(box.right, last);
        box.top = std::min(box.top, y);
        // Rows are visited downwards, so the latest one that differs is the lowest.
        box.bottom = y;
    }
    return box;
}

}
