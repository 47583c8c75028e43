/*
 * Turns an output size into rectangles for the colour grid and the inspector, then maps between
 * table entries and cells. GridCell and GridEntryAt undo each other, so a click finds the swatch
 * drawn there only while both use the same layout.
 */
#include "kestova/player/study/study_layout.h"

#include <algorithm>

#include "kestova/player/panels/bar_layout.h"

namespace kestova::player {

namespace {

// In units of the scale.
constexpr int kCell = 12;
constexpr int kPad = 6;
constexpr int kMargin = 8;
constexpr int kPointerGap = 16;
constexpr int kLineGap = 2;

}

StudyLayout LayOutStudy(int output_width, int output_height, bool grid, int inspector_lines, int inspector_columns,
    std::optional<PointAt> pointer)
{
    StudyLayout layout;
    // Whole steps, limited by the tighter side: 1920 x 1080 gives min(3, 2) = 2. Outputs under 640
    // x 400 divide to 0 and are raised to 1.
    int const s = std::clamp(std::min(output_width / 640, output_height / 400), 1, 8);
    layout.scale = s;
    layout.cell = kCell * s;
    layout.line_height = (kBarGlyphHeight + kLineGap) * s;
    if (grid) {
        int const side = 16 * layout.cell;
        int const width = side + 2 * kPad * s;
        int const height = side + 2 * kPad * s + kBarGlyphHeight * s + kPad * s;
        auto const picture = PictureRect(output_width, output_height);
        int const room = output_width - (picture.x + picture.width);
        // Beside the picture where the letterbox holds it, else over its top right corner.
        int const x = room >= width ? picture.x + picture.width + (room - width) / 2 : std::max(0, output_width - width - kMargin * s);
        int const y = std::max(0, picture.y + kMargin * s);
        layout.grid_panel = { x, y, width, height };
        layout.grid = { x + kPad * s, y + kPad * s, side, side };
        layout.caption = { layout.grid.x, layout.grid.y + side + kPad * s, side, kBarGlyphHeight * s };
    }
    if (inspector_lines > 0) {
        int const width = inspector_columns * kBarGlyphWidth * s + 2 * kPad * s;
        int const height = inspector_lines * layout.line_height + 2 * kPad * s;
        int x = kMargin * s, y = kMargin * s;
        if (pointer) {
            int const gap = kPointerGap * s;
            // Each axis flips by itself. With scale 1, width 100 and the pointer at 600 of 640,
            // 716 is too far, so x becomes 484.
            x = pointer->x + gap + width <= output_width ? pointer->x + gap : pointer->x - gap - width;
            y = pointer->y + gap + height <= output_height ? pointer->y + gap : pointer->y - gap - height;
        }
        // A flipped panel can start below 0. The inner max keeps the upper bound from falling
        // under the lower, which std::clamp requires; an oversized panel starts at 0 and runs off
        // the far side.
        x = std::clamp(x, 0, std::max(0, output_width - width));
        y = std::clamp(y, 0, std::max(0, output_height - height));
        layout.inspector = { x, y, width, height };
    }
    return layout;
}

OutputRect GridCell(StudyLayout const& layout, int index)
{
    return { layout.grid.x + index % 16 * layout.cell, layout.grid.y + index / 16 * layout.cell, layout.cell, layout.cell };
}

std::optional<int> GridEntryAt(StudyLayout const& layout, int x, int y)
{
    // A layout made without the grid still has a cell size, so its empty rectangle must refuse the
    // point; the cell test keeps a default layout from dividing by zero.
    if (layout.cell <= 0 || !Contains(layout.grid, x, y))
        return std::nullopt;
    // With cells of 24, a point 50 across and 30 down is in row 1, column 2: entry 18.
    return (y - layout.grid.y) / layout.cell * 16 + (x - layout.grid.x) / layout.cell;
}

}
