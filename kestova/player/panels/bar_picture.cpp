/*
 * Paints a bar model into the pixels of the layout's overlay: the panel, the bar's background, the
 * timeline, then the line of text. Later steps draw over earlier ones, so their order matters.
 * Backgrounds replace pixels and keep their own alpha for the face to composite, while ticks and
 * the played stretch are blended onto what is there. Positions come from the layout and are in
 * output coordinates, which the canvas maps to the picture.
 */
#include "kestova/player/panels/bar_picture.h"

#include <algorithm>
#include <cmath>

#include "kestova/player/panels/argb_canvas.h"
#include "kestova/player/panels/panel_colors.h"
#include "kestova/player/panels/player_help.h"

namespace kestova::player {

namespace {

using namespace panel_colors;

constexpr std::uint32_t kBarBack = 0xC8101418;
constexpr std::uint32_t kKeys = 0xFFFFD860;
constexpr std::uint32_t kPlayhead = 0xFFFFFFFF;
// This and the next colour are translucent and are drawn blended, so the phases show through them.
constexpr std::uint32_t kTick = 0x90FFFFFF;
constexpr std::uint32_t kPlayed = 0x50FFFFFF;
// The phases' colours, in turn, as the page's timeline has them.
constexpr std::uint32_t kPhaseColors[] = { 0xFF334455, 0xFF445533, 0xFF553344, 0xFF335544, 0xFF443355, 0xFF553344, 0xFF444444 };

using Canvas = ArgbCanvas;

int XOf(OutputRect const& line, double seconds, double total)
{
    // Written this way round so that a total that is not a number is caught as well as zero and
    // below.
    if (!(total > 0))
        return line.x;
    // Clamped so that no time falls off the line: on a line at x 6, 628 wide, 30 s of 60 is 6 +
    // 314 = 320, and 70 s lands at the right end, 634.
    double const fraction = std::clamp(seconds / total, 0.0, 1.0);
    return line.x + static_cast<int>(std::lround(fraction * line.width));
}

void DrawTimeline(Canvas const& canvas, BarModel const& model, BarLayout const& layout)
{
    auto const& line = layout.timeline;
    int const s = layout.scale;
    canvas.fill(line, 0xFF181818);
    for (std::size_t i = 0; i < model.phases.size(); ++i) {
        auto const& phase = model.phases[i];
        int const x0 = XOf(line, phase.start_seconds, model.timeline_seconds);
        int const x1 = XOf(line, phase.end_seconds, model.timeline_seconds);
        OutputRect const block { x0, line.y, std::max(0, x1 - x0), line.height };
        // The colours start over after the last, so any number of phases can be drawn.
        canvas.fill(block, kPhaseColors[i % std::size(kPhaseColors)]);
        // A black edge one unit wide marks the phase's start, keeping neighbours apart where their
        // colours are close.
        canvas.fill({ x0, line.y, s, line.height }, 0xFF000000);
        // The label where it fits, at the bar's scale and cut at the phase's end; above the
        // ticks' strip, so that no tick crosses it.
        auto const inside = canvas.clipped({ x0 + 2 * s, line.y, std::max(0, block.width - 3 * s), layout.ticks.y - line.y });
        // The text starts a unit above its clip, which cuts off just the glyphs' blank first row.
        // The clip's width leaves two units free at the left and one at the right.
        inside.text(x0 + 2 * s, layout.label_y, phase.label, kDim, s);
    }
    for (double const at : model.transition_seconds) {
        int const x = XOf(line, at, model.timeline_seconds);
        canvas.fill({ x, layout.ticks.y, s, layout.ticks.height }, kTick, true);
    }
    int const head = XOf(line, model.seconds, model.timeline_seconds);
    // Laid over phases, labels and ticks alike, so what has been played looks lighter; XOf never
    // goes left of the line, so the width is at least 0.
    canvas.fill({ line.x, line.y, head - line.x, line.height }, kPlayed, true);
    // Drawn last to stay on top, centred on the time and two units taller than the timeline each
    // way, which the bar's padding and gap have room for.
    canvas.fill({ head - s, line.y - 2 * s, 2 * s, line.height + 4 * s }, kPlayhead);
}

void DrawPanel(Canvas const& canvas, BarModel const& model, BarLayout const& layout)
{
    auto const& panel = layout.panel;
    if (panel.height <= 0)
        return;
    int const s = layout.scale;
    canvas.fill(panel, kPanelBack);
    int const x = layout.timeline.x;
    int y = panel.y + 6 * s;
    auto const inside = canvas.clipped(panel);
    // The help takes the panel over a notice, the same choice panel_lines() makes when the panel's
    // height is worked out.
    if (!model.help) {
        inside.text(x, y, model.notice, kText, s);
        return;
    }
    std::size_t keys_width = 0;
    for (auto const& entry : PlayerHelp())
        keys_width = std::max(keys_width, entry.keys.size());
    // The descriptions share one column, two glyphs past the longest keys; its size is in bytes,
    // which are never fewer than the glyphs drawn.
    int const what_x = x + static_cast<int>(keys_width + 2) * kBarGlyphWidth * s;
    bool mouse = false;
    for (auto const& entry : PlayerHelp()) {
        // True once, at the first mouse entry after the keys, provided the list keeps its mouse
        // entries together.
        if (entry.mouse && !mouse)
            y += layout.line_height; // a blank line between the keys and the mouse
        mouse = entry.mouse;
        inside.text(x, y, entry.keys, kKeys, s);
        inside.text(what_x, y, entry.what, kText, s);
        y += layout.line_height;
    }
}

}

void DrawBarPicture(BarModel const& model, BarLayout const& layout, std::span<std::uint32_t> pixels)
{
    auto const& area = layout.overlay;
    std::size_t const size = static_cast<std::size_t>(std::max(0, area.width)) * static_cast<std::size_t>(std::max(0, area.height));
    // A span too small for the overlay is left untouched, as is an empty overlay; a larger one is
    // used only as far as the overlay needs.
    if (pixels.size() < size || size == 0)
        return;
    std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(size), 0u);
    Canvas const canvas { pixels, area, area };
    DrawPanel(canvas, model, layout);
    canvas.fill(layout.bar, kBarBack);
    DrawTimeline(canvas, model, layout);

    int const s = layout.scale;
    auto const& text = layout.text;
    auto const line = canvas.clipped(text);
    // An open go-to field takes the whole line, so the status and marker aren't drawn until it
    // closes.
    if (model.go_to_open) {
        // The x after the typed text places the caret, and the hint begins three glyphs past it.
        int const after = line.text(text.x, text.y, model.go_to_line, kKeys, s);
        line.fill({ after, text.y, s, text.height }, kKeys); // the caret
        line.text(after + 3 * kBarGlyphWidth * s, text.y, model.go_to_hint, kDim, s);
        return;
    }
    // The status at the left and the phase and transition at the right, shortened to fit whole.
    auto const fitted = FitBarLine(model, static_cast<std::size_t>(std::max(0, text.width / (kBarGlyphWidth * s))));
    line.text(text.x, text.y, fitted.status, kText, s);
    // Set back from the right edge by its own width. FitBarLine was given the line's whole columns
    // (628 pixels at scale 1 hold 78), so it can't run into the status; an empty marker draws
    // nothing.
    line.text(text.x + text.width - TextWidth(fitted.marker, s), text.y, fitted.marker, kDim, s);
}

}
