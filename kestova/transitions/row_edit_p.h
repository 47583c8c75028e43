// Private to transitions/: one sideways step applied to every row of the screen in one pass.
// A horizontal transition's step moves part of each row a few pixels and writes a few pixels
// from the page or colour 0; doing all of it row by row, in a tight loop of its own, keeps
// each row in the first-level cache while it is edited and costs no call per row.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>

#include "kestova/pages/geometry.h"
#include "kestova/platform/display.h"

namespace kestova::transitions_p {

// Offsets and lengths in bytes within a row. Each row: first the move (the runs may overlap;
// the result is that of reading the whole source first), then the copy from the page's same
// row, then the clear to colour 0 (a strip shorter than 32 bytes). A length of 0 skips its part.
struct RowEdit {
    std::size_t move_from = 0, move_to = 0, move_bytes = 0;
    std::size_t copy_from = 0, copy_to = 0, copy_bytes = 0;
    std::size_t clear_at = 0, clear_bytes = 0;
};

void EditRows(Page const& page, platform::ScreenBuffer& screen, RowEdit const& edit);

}
