// Where a face draws the player's bar at its output's resolution: a strip over the lower edge of
// the output, the whole width, with the timeline of the run and a line of text under it, and a
// panel above it for the help list or a notice. Every size is a multiple of one whole scale, so
// the bitmap font stays sharp: 1 up to 960 x 720 and the like, 2 at 1280 x 1024.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include "kestova/platform/presenting/letterbox.h"

namespace kestova::player {

inline constexpr int kBarGlyphWidth = 8; // the built-in 8 x 16 glyphs (text/glyph_drawing.h)
inline constexpr int kBarGlyphHeight = 16;

struct BarLayout {
    int scale = 1;
    OutputRect bar;      // over the lower edge
    OutputRect timeline; // in the bar, the run from its start (left) to its end (right)
    int label_y = 0;     // the phases' labels' top: their glyphs' blank first row above the timeline
    OutputRect ticks;    // the timeline's lowest rows, under the labels' descenders: the transitions' ticks
    OutputRect text;     // in the bar, one line of text under the timeline
    OutputRect panel;    // right above the bar, `panel_lines` lines; empty for none
    OutputRect overlay;  // the panel and the bar together: what a face composites
    int line_height = 0; // of a line of the panel
};

BarLayout LayOutBar(int output_width, int output_height, int panel_lines);

// Whether (x, y) is inside the rectangle.
bool Contains(OutputRect const& rect, int x, int y);

}
