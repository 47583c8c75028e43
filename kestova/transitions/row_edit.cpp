#include "kestova/transitions/row_edit_p.h"

#include <cassert>

#include "kestova/pages/wide_kernel.h"
#include "kestova/transitions/short_runs_p.h"

namespace kestova::transitions_p {

namespace {

[[maybe_unused]] constexpr bool InRow(std::size_t offset, std::size_t bytes)
{
    return offset <= kRowBytes && bytes <= kRowBytes - offset;
}

constexpr std::uint8_t kZeros[short_runs::kChunk] {};

// Rows lie whole chunks apart, so the first row's plans serve every row.
static_assert(kRowBytes % short_runs::kChunk == 0);

// Width 0 stands for "the edit's own": the strips of most steps have a fixed width, and a copy
// of a width known here is a load and a store, where one of any width takes a chain of tests
// per row that costs more than the row's move.
template <std::size_t kCopyBytes, std::size_t kClearBytes>
[[gnu::always_inline]] inline void EditEachRow(Page const& page, platform::ScreenBuffer& screen, RowEdit const& edit)
{
    std::size_t const copy_bytes = kCopyBytes != 0 ? kCopyBytes : edit.copy_bytes;
    std::size_t const clear_bytes = kClearBytes != 0 ? kClearBytes : edit.clear_bytes;
    std::uint8_t* const first = screen.data();
    auto const move = short_runs::PlanRun(first + edit.move_to, first + edit.move_from, edit.move_bytes);
    auto const copy = short_runs::PlanRun(first + edit.copy_to, first + edit.copy_to, copy_bytes);
    for (std::size_t row = 0; row < kPictureBytes; row += kRowBytes) {
        std::uint8_t* const to = first + row;
        short_runs::MoveRun(move, to + edit.move_to, to + edit.move_from);
        if constexpr (kCopyBytes != 0)
            short_runs::CopyFixed<kCopyBytes>(to + edit.copy_to, page.data() + row + edit.copy_from);
        else
            short_runs::MoveRun(copy, to + edit.copy_to, page.data() + row + edit.copy_from);
        short_runs::MoveShort(to + edit.clear_at, kZeros, clear_bytes);
    }
}

}

KESTOVA_WIDE_KERNEL void EditRows(Page const& page, platform::ScreenBuffer& screen, RowEdit const& edit)
{
    assert(InRow(edit.move_from, edit.move_bytes) && InRow(edit.move_to, edit.move_bytes));
    assert(InRow(edit.copy_from, edit.copy_bytes) && InRow(edit.copy_to, edit.copy_bytes));
    assert(InRow(edit.clear_at, edit.clear_bytes) && edit.clear_bytes < short_runs::kChunk);
    if (edit.copy_bytes == 2 && edit.clear_bytes == 0)
        EditEachRow<2, 0>(page, screen, edit); // pushes, reveals and slides
    else if (edit.copy_bytes == 10 && edit.clear_bytes == 10)
        EditEachRow<10, 10>(page, screen, edit); // the shake's swings
    else if (edit.copy_bytes == 10 && edit.clear_bytes == 0)
        EditEachRow<10, 0>(page, screen, edit); // the shake's end
    else if (edit.copy_bytes == kRowBytes - 10 && edit.clear_bytes == 10)
        EditEachRow<kRowBytes - 10, 10>(page, screen, edit); // the shake's first phase
    else
        EditEachRow<0, 0>(page, screen, edit);
}

}
