/*
 * Paints the study views into a cleared buffer, back to front: the frame round the inspected
 * pixel, the colour grid, then the inspector, so a later panel covers an earlier one where they
 * overlap. Positions come from the layout, which has to be made for the same overlay:
 * InspectorColumns gives the width that DrawInspector fills, swatch included.
 */
#include "kestova/player/study/study_overlay.h"

#include <algorithm>

#include "kestova/player/panels/argb_canvas.h"
#include "kestova/player/panels/bar_layout.h"
#include "kestova/player/panels/panel_colors.h"
#include "kestova/platform/presenting/indexed_to_argb.h"

namespace kestova::player {

namespace {

using namespace panel_colors;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
// The swatch takes this many glyph widths after the colour's line.
constexpr int kSwatchColumns = 3;

// Takes `by` off each side: a cell of 12 at scale 1 leaves a swatch of 10, with 2 between
// neighbours.
OutputRect Inset(OutputRect const& rect, int by) { return { rect.x + by, rect.y + by, rect.width - 2 * by, rect.height - 2 * by }; }

void DrawGrid(ArgbCanvas const& canvas, StudyOverlay const& overlay, StudyLayout const& layout)
{
    int const s = layout.scale;
    canvas.fill(layout.grid_panel, kPanelBack);
    for (int index = 0; index < 256; ++index) {
        auto const cell = GridCell(layout, index);
        canvas.fill(Inset(cell, s), ArgbOf(overlay.colors, static_cast<std::size_t>(index)));
        if (overlay.changed_colors.test(static_cast<std::size_t>(index))) {
            // The white dot sits inside a black one, so the mark shows on a light or a dark
            // swatch.
            canvas.fill({ cell.x + s, cell.y + s, 4 * s, 4 * s }, kBlack);
            canvas.fill({ cell.x + 2 * s, cell.y + 2 * s, 2 * s, 2 * s }, kWhite);
        }
    }
    // The frames last, over the neighbours' gaps.
    auto frame = [&](int index, std::uint32_t color) {
        // -1 means no entry, so both marks can be asked for unconditionally.
        if (index < 0 || index > 255)
            return;
        auto const cell = GridCell(layout, index);
        canvas.outline({ cell.x - s, cell.y - s, cell.width + 2 * s, cell.height + 2 * s }, 2 * s, color);
        canvas.outline(Inset(cell, s), s, kBlack);
    };
    frame(overlay.highlight, kLitIndexColor);
    // Drawn second, so white wins when the inspected entry is also the lit one.
    frame(overlay.inspected, kWhite);
    canvas.text(layout.caption.x, layout.caption.y, "click: light its pixels", kDim, s);
}

void DrawInspector(ArgbCanvas const& canvas, StudyOverlay const& overlay, StudyLayout const& layout)
{
    int const s = layout.scale;
    auto const& panel = layout.inspector;
    canvas.fill(panel, kPanelBack);
    auto const inside = canvas.clipped(panel);
    // The same inset as kPad in the layout, which sized the panel for it; the two must change
    // together.
    int const x = panel.x + 6 * s;
    int y = panel.y + 6 * s;
    auto const& text = *overlay.inspector;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        int const after = inside.text(x, y, text.lines[i], i + 1 == text.lines.size() && !text.transition.empty() ? kDim : kText, s);
        if (i == text.color_line) {
            // One glyph of space and two of swatch make up the kSwatchColumns reserved by
            // InspectorColumns.
            OutputRect const swatch { after + kBarGlyphWidth * s, y, (kSwatchColumns - 1) * kBarGlyphWidth * s, kBarGlyphHeight * s };
            inside.fill(swatch, kWhite);
            // The black word sets the top byte, so the swatch is opaque even if the colour came
            // with no alpha.
            inside.fill(Inset(swatch, s), overlay.inspected_argb | kBlack);
        }
        y += layout.line_height;
    }
}

}

int InspectorColumns(InspectorText const& text)
{
    int columns = 0;
    // Measured at scale 1, so the result is in characters. A colour line of 20 counts as 23 and
    // outweighs another line of 22.
    for (std::size_t i = 0; i < text.lines.size(); ++i)
        columns = std::max(columns, TextWidth(text.lines[i], 1) / kBarGlyphWidth + (i == text.color_line ? kSwatchColumns : 0));
    return columns;
}

void DrawStudyOverlay(StudyOverlay const& overlay, StudyLayout const& layout, OutputRect const& area, std::span<std::uint32_t> pixels)
{
    std::size_t const size = static_cast<std::size_t>(std::max(0, area.width)) * static_cast<std::size_t>(std::max(0, area.height));
    // A buffer too small for the area is left as it was, not even cleared; negative sides count as
    // 0.
    if (pixels.size() < size || size == 0)
        return;
    std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(size), 0u);
    ArgbCanvas const canvas { pixels, area, area };
    if (overlay.inspected_pixel.width > 0) {
        int const s = layout.scale;
        auto const& p = overlay.inspected_pixel;
        // Black lies outside white, so one of the two stands out whatever the picture's colours.
        canvas.outline({ p.x - 2 * s, p.y - 2 * s, p.width + 4 * s, p.height + 4 * s }, s, kBlack);
        canvas.outline({ p.x - s, p.y - s, p.width + 2 * s, p.height + 2 * s }, s, kWhite);
    }
    if (overlay.grid && layout.grid_panel.width > 0)
        DrawGrid(canvas, overlay, layout);
    if (overlay.inspector && layout.inspector.width > 0)
        DrawInspector(canvas, overlay, layout);
}

}
