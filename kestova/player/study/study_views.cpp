/*
 * Makes the two forms the study views take: lines of text about an inspected pixel, and a
 * recoloured copy of the picture. Both work from their arguments alone, and the screen is only
 * read.
 */
#include "kestova/player/study/study_views.h"

#include <cstdio>

namespace kestova::player {

InspectorText DescribePixel(PixelInspection const& pixel)
{
    InspectorText text;
    char line[96];
    std::snprintf(line, sizeof line, "pixel %d, %d", pixel.x, pixel.y);
    text.lines.emplace_back(line);
    std::snprintf(line, sizeof line, "index %u (hex %02X)", pixel.index, pixel.index);
    text.lines.emplace_back(line);
    std::snprintf(line, sizeof line, "colour %u %u %u (#%02X%02X%02X)", pixel.vga6[0], pixel.vga6[1], pixel.vga6[2], pixel.rgb8[0], pixel.rgb8[1],
        pixel.rgb8[2]);
    text.lines.emplace_back(line);
    // Counts from 0, so it must follow the colour line if lines are put in before it.
    text.color_line = 2;
    if (!pixel.history_known) {
        text.lines.emplace_back("I tells the frame that changed it");
        return text;
    }
    if (!pixel.changed_frame) {
        text.lines.emplace_back("black since the start");
        return text;
    }
    std::snprintf(line, sizeof line, "changed at frame %llu", static_cast<unsigned long long>(*pixel.changed_frame));
    text.lines.emplace_back(line);
    if (!pixel.changed_by) {
        text.lines.emplace_back("before the first phase");
    } else if (pixel.changed_by->kind == MarkerKind::Transition) {
        // Names are joined as strings, since their length is not bounded by the line buffer.
        text.lines.push_back("by " + pixel.changed_by->name);
        text.transition = pixel.changed_by->name;
    } else {
        text.lines.push_back("in the phase " + pixel.changed_by->label);
    }
    return text;
}

// Index 0 can be lit too, so only negative values mean none.
bool StudyPictureOn(PlayerView const& view) { return view.changes || view.highlight >= 0; }

void DrawStudyPicture(ScreenBuffer const& screen, ArgbTable const& table, std::uint8_t const* changed, int highlight, std::uint32_t* out,
    std::size_t pitch_bytes)
{
    // Per byte, so that ARGB and RGBA words alike keep their alpha (the top byte of both).
    constexpr std::uint32_t kAlpha = 0xFF000000;
    for (int y = 0; y < kHeight; ++y) {
        // The pitch is in bytes and may exceed 320 words, so rows are stepped as bytes.
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + static_cast<std::size_t>(y) * pitch_bytes);
        for (int x = 0; x < kWidth; ++x) {
            std::size_t const i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
            std::uint8_t const index = screen[i];
            // Shifting the whole word moves low bits of one component into the next; the masks
            // below drop them. A component of 200 becomes 100 + 128 = 228 if changed, 50 if
            // dimmed, and 127 + 128 = 255 cannot carry.
            std::uint32_t const color = table[index];
            // Tested first, so a lit pixel keeps the lit colour even when it also changed.
            if (index == highlight)
                row[x] = kLitIndexColor;
            else if (changed && changed[i])
                row[x] = kAlpha | (((color >> 1) & 0x7F7F7F) + 0x808080);
            else
                row[x] = kAlpha | ((color >> 2) & 0x3F3F3F);
        }
    }
}

}
