// The study views drawn as a picture of their own at the output's resolution, for a face that
// composites it over its picture (the window): the colour grid, its marks, and the inspector's
// panel with the colour's swatch; translucent ARGB, the bar's glyphs and scale.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "kestova/platform/display.h"
#include "kestova/platform/presenting/letterbox.h"
#include "kestova/player/study/study_layout.h"
#include "kestova/player/study/study_views.h"

namespace kestova::player {

struct StudyOverlay {
    bool grid = false;
    ColorTable colors {};             // the frame's colour table, 6-bit
    std::bitset<256> changed_colors;  // entries the frame gave other colours: a dot in the cell
    int inspected = -1;               // the inspector's index: a white frame round the cell
    int highlight = -1;               // the lit index: a frame of kLitIndexColor round the cell
    std::optional<InspectorText> inspector;
    std::uint32_t inspected_argb = 0; // the inspected pixel's colour, for the swatch
    OutputRect inspected_pixel {};    // where that pixel is on the output: framed; empty for none
};

// The inspector's panel size in lines and characters, as LayOutStudy takes them.
int InspectorColumns(InspectorText const& text);

// Draws `overlay` into `pixels`: `area` (the whole output, or the part a face composites) of
// width x height words, row after row, 0xAARRGGBB; everything else clear.
void DrawStudyOverlay(StudyOverlay const& overlay, StudyLayout const& layout, OutputRect const& area, std::span<std::uint32_t> pixels);

}
