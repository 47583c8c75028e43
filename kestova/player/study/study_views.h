// What the study views show, the same in every face: the inspector's lines about one pixel, and
// the picture as the changes view and a lit colour index show it (the pixels that the frame
// changed, or those of the lit index, bright over the rest dimmed). A face draws these over or
// instead of its own copy of the picture; the 320 x 200 picture itself is never touched.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/player/study/pixel_inspection.h"
#include "kestova/player/run/player_controls.h"

namespace kestova::player {

struct InspectorText {
    // "pixel 160, 100", "index 37 (hex 25)", "colour 63 32 0 (#FF8200)", "changed at frame 2311",
    // "by WipeColumnsOutward4"
    std::vector<std::string> lines;
    // The transition named on the last line, which the gallery has an entry for; empty if none.
    std::string transition;
    std::size_t color_line = 2; // the line a face puts the colour's swatch after
};

InspectorText DescribePixel(PixelInspection const& pixel);

// Whether the face shows the study picture in place of the plain one.
bool StudyPictureOn(PlayerView const& view);

// Lit pixels take this colour (the same word as ARGB or as a canvas's RGBA) when they are of the
// lit index; changed pixels keep theirs, brightened: each component (c + 255) / 2, at least 127.
// The rest are dimmed to a quarter, at most 63.
inline constexpr std::uint32_t kLitIndexColor = 0xFFFF40FF;

// The study picture of `screen` through `table` (ARGB or RGBA words, platform/presenting/indexed_to_argb.h)
// into 200 rows of 320 words `pitch_bytes` apart: `changed` (64000 bytes, non-zero where the
// frame changed the pixel; null when the changes are not on view) and the pixels of index
// `highlight` (-1 for none) bright, the others dimmed.
void DrawStudyPicture(ScreenBuffer const& screen, ArgbTable const& table, std::uint8_t const* changed, int highlight, std::uint32_t* out,
    std::size_t pitch_bytes);

}
