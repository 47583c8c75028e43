/*
 * Works out the bar's rectangles from the output's size, from the lower edge upwards: the bar
 * first, the timeline, ticks and text inside it, then the panel on top of it. Sizes are in units
 * multiplied by one whole scale, and heights of the bar and panel are cut to the room there is.
 */
#include "kestova/player/panels/bar_layout.h"

#include <algorithm>

namespace kestova::player {

namespace {

// In units of the scale.
constexpr int kPad = 6;
// The labels' glyphs use rows 1 to 14 of 16 (descenders included): the timeline holds those and
// a strip of ticks under them.
constexpr int kLabelRows = 14;
constexpr int kTickHeight = 4;
constexpr int kTimelineHeight = kLabelRows + kTickHeight;
constexpr int kGap = 4;
constexpr int kLineGap = 2;

}

BarLayout LayOutBar(int output_width, int output_height, int panel_lines)
{
    BarLayout layout;
    // The tighter side decides: 1280 x 1024 gives min(2, 2) = 2, 1280 x 720 gives min(2, 1) = 1.
    // Outputs under 640 x 400 still get 1.
    int const s = std::clamp(std::min(output_width / 640, output_height / 400), 1, 8);
    layout.scale = s;
    int const width = std::max(output_width, 0);
    int const height = std::max(output_height, 0);
    // 6 + 18 + 4 + 16 + 6 = 50 units, so 100 pixels at scale 2.
    int const bar_height = std::min(height, (kPad + kTimelineHeight + kGap + kBarGlyphHeight + kPad) * s);
    layout.bar = { 0, height - bar_height, width, bar_height };
    int const pad = kPad * s;
    layout.timeline = { pad, layout.bar.y + pad, std::max(0, width - 2 * pad), kTimelineHeight * s };
    // One unit up puts glyph row 1 on the timeline's first row and row 14 right above the ticks.
    layout.label_y = layout.timeline.y - s;
    layout.ticks = { layout.timeline.x, layout.timeline.y + kLabelRows * s, layout.timeline.width, kTickHeight * s };
    layout.text = { pad, layout.timeline.y + layout.timeline.height + kGap * s, std::max(0, width - 2 * pad), kBarGlyphHeight * s };
    layout.line_height = (kBarGlyphHeight + kLineGap) * s;
    layout.overlay = layout.bar;
    if (panel_lines > 0) {
        // One line at scale 1 takes 18 + 2 * 6 = 30 pixels; a long list is cut to the space above
        // the bar.
        int const panel_height = std::min(layout.bar.y, panel_lines * layout.line_height + 2 * pad);
        layout.panel = { 0, layout.bar.y - panel_height, width, panel_height };
        layout.overlay = { 0, layout.panel.y, width, panel_height + bar_height };
    }
    return layout;
}

bool Contains(OutputRect const& rect, int x, int y)
{
    // The right and lower edges are outside, so adjoining rectangles never share a point and an
    // empty one contains none.
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

}
