// Where a face draws the study views at its output's resolution: the colour table as a grid of
// 16 x 16 swatches (entry 16 * row + column), beside the picture where the letterbox has room for
// it, else over the picture's top right corner; and the inspector's panel beside the pointer,
// turned to whichever side keeps it on the output. Sizes are whole multiples of the bar's scale.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <optional>

#include "kestova/platform/presenting/letterbox.h"

namespace kestova::player {

struct StudyLayout {
    int scale = 1;
    OutputRect grid_panel; // the grid with its margin and caption; empty when not on view
    OutputRect grid;       // the 256 cells
    int cell = 0;          // a cell's side: its swatch and a gap around it
    OutputRect caption;    // one line under the grid
    OutputRect inspector;  // the inspector's panel; empty when not on view
    int line_height = 0;   // of the panel's lines
};

struct PointAt {
    int x = 0;
    int y = 0;
};

// `inspector_lines` of at most `inspector_columns` characters (0 lines: no panel), beside the
// pointer at `pointer` (output pixels), or at the output's top left corner without one.
StudyLayout LayOutStudy(int output_width, int output_height, bool grid, int inspector_lines, int inspector_columns,
    std::optional<PointAt> pointer);

// The cell of entry `index` (its whole square, gap included).
OutputRect GridCell(StudyLayout const& layout, int index);
// The entry whose cell holds (x, y); none off the grid.
std::optional<int> GridEntryAt(StudyLayout const& layout, int x, int y);

}
