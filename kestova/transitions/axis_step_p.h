// Private to transitions/: the step the moving families (scrolls, slides) share. Along every
// lane a part of the screen moves and 2 units of the page come in at their place.
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/transitions/axis_p.h"
#include "kestova/transitions/row_edit_p.h"
#include "kestova/transitions/screen_ops_p.h"

namespace kestova::transitions_p {

// Along every lane: the `moved` units at `move_from` go to `move_to` (the runs may overlap),
// then the page's 2 units at `page_from` are written at `page_to`. Sideways, every row in one
// pass.
inline void MoveAndTakeTwo(Page const& page, ScreenBuffer& screen, Axis const& axis, int move_from, int move_to, int moved, int page_from, int page_to)
{
    if (!axis.vertical) {
        RowEdit edit;
        edit.move_from = axis.bytes(move_from);
        edit.move_to = axis.bytes(move_to);
        edit.move_bytes = axis.bytes(moved);
        edit.copy_from = axis.bytes(page_from);
        edit.copy_to = axis.bytes(page_to);
        edit.copy_bytes = axis.bytes(2);
        EditRows(page, screen, edit);
        return;
    }
    if (moved > 0)
        MoveWithinScreen(screen, axis.offset(0, move_from), axis.offset(0, move_to), axis.bytes(moved));
    CopyToScreen(page, axis.offset(0, page_from), screen, axis.offset(0, page_to), axis.bytes(2));
}

}
