#include "kestova/transitions/shake.h"

#include "kestova/pages/block_copy.h"
#include "kestova/platform/bios.h"
#include "kestova/transitions/axis_p.h"
#include "kestova/transitions/row_edit_p.h"
#include "kestova/transitions/screen_ops_p.h"

namespace kestova {

namespace {

using transitions_p::Axis;
using transitions_p::Toward;

// 10 rows (1600 words) vertically, 10 pixels (5 words) horizontally.
constexpr int kDisplacement = 10;

// The phase toward the start shows in every lane the page's units 10 to L - 1 at 0 to L - 11,
// then 10 units of colour 0; the phase toward the end shows 10 units of colour 0, then the
// page's units 0 to L - 11.
//
// The first phase is drawn from the page. Vertically the lane is the whole picture: one long
// copy, 10 rows off, and 10 rows of colour 0. Horizontally each row is edited in one pass.
void DrawShakePhase(Page const& page, platform::ScreenBuffer& screen, Axis const& axis, Toward toward)
{
    int const length = axis.length();
    auto const strip = axis.bytes(kDisplacement);
    auto const shown = axis.bytes(length - kDisplacement);
    bool const to_start = toward == Toward::Start;
    if (!axis.vertical) {
        transitions_p::RowEdit edit;
        edit.copy_from = to_start ? strip : 0;
        edit.copy_to = to_start ? 0 : strip;
        edit.copy_bytes = shown;
        edit.clear_at = to_start ? shown : 0;
        edit.clear_bytes = strip;
        transitions_p::EditRows(page, screen, edit);
        return;
    }
    transitions_p::CopyToScreen(page, to_start ? strip : 0, screen, to_start ? 0 : strip, shown);
    transitions_p::ClearOnScreen(screen, to_start ? shown : 0, strip);
}

// Every later phase follows the opposite one, which shows the same picture 20 units away: the
// picture moves back 20 units, then in each lane 10 units come from the page and 10 become
// colour 0. The frame is that of drawing the phase afresh.
void SwingShakePhase(Page const& page, platform::ScreenBuffer& screen, Axis const& axis, Toward toward)
{
    int const length = axis.length();
    auto const strip = axis.bytes(kDisplacement);
    auto const swing = axis.bytes(2 * kDisplacement);
    auto const kept = axis.bytes(length - 2 * kDisplacement);
    transitions_p::RowEdit edit;
    edit.move_bytes = kept;
    if (toward == Toward::Start) {
        // The page's units 10 to L - 11 go to 0, its last 10 units follow, then colour 0.
        edit.move_from = swing;
        edit.copy_from = axis.bytes(length - kDisplacement);
        edit.copy_to = kept;
        edit.clear_at = kept + strip;
    } else {
        // Colour 0, the page's first 10 units, then its units 10 to L - 11, now at 20.
        edit.move_to = swing;
        edit.copy_to = strip;
    }
    edit.copy_bytes = edit.clear_bytes = strip;
    if (!axis.vertical) {
        transitions_p::EditRows(page, screen, edit);
        return;
    }
    transitions_p::MoveWithinScreen(screen, edit.move_from, edit.move_to, edit.move_bytes);
    transitions_p::CopyToScreen(page, edit.copy_from, screen, edit.copy_to, edit.copy_bytes);
    transitions_p::ClearOnScreen(screen, edit.clear_at, edit.clear_bytes);
}

// From the phase toward the end to the page in place: the picture moves back 10 units and the
// last 10 units of each lane come from the page.
void SettleShake(Page const& page, platform::ScreenBuffer& screen, Axis const& axis)
{
    auto const strip = axis.bytes(kDisplacement);
    auto const shown = axis.bytes(axis.length() - kDisplacement);
    transitions_p::RowEdit edit;
    edit.move_from = strip;
    edit.move_bytes = shown;
    edit.copy_from = edit.copy_to = shown;
    edit.copy_bytes = strip;
    if (!axis.vertical) {
        transitions_p::EditRows(page, screen, edit);
        return;
    }
    transitions_p::MoveWithinScreen(screen, edit.move_from, edit.move_to, edit.move_bytes);
    transitions_p::CopyInPlace(page, screen, edit.copy_from, edit.copy_bytes);
}

// `cycles` cycles of two phases, each phase announced; then the page in place, a frame of its
// own. A count of 0 makes no cycle: the page is copied whole.
void RunShake(Page const& page, std::uint16_t cycles, Axis const& axis)
{
    auto& screen = platform::Screen();
    if (cycles == 0) {
        PageToScreen(page);
        platform::AnnounceStep();
        return;
    }
    DrawShakePhase(page, screen, axis, Toward::Start);
    platform::AnnounceStep();
    SwingShakePhase(page, screen, axis, Toward::End);
    platform::AnnounceStep();
    for (unsigned left = cycles - 1u; left > 0; --left) {
        SwingShakePhase(page, screen, axis, Toward::Start);
        platform::AnnounceStep();
        SwingShakePhase(page, screen, axis, Toward::End);
        platform::AnnounceStep();
    }
    SettleShake(page, screen, axis);
    platform::AnnounceStep();
}

}

void ShakeVertical(Page const& page, std::uint16_t const& cycles) { RunShake(page, cycles, transitions_p::kVertical); }

void ShakeHorizontal(Page const& page, std::uint16_t const& cycles) { RunShake(page, cycles, transitions_p::kHorizontal); }

}
