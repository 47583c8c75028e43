#include "kestova/transitions/shake.h"

#include "kestova/pages/block_copy.h"
#include "kestova/pages/wide_kernel.h"
#include "kestova/platform/bios.h"
#include "kestova/transitions/axis_p.h"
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
// The first phase is drawn from the page. The lanes follow each other in memory, so the page
// goes over in one long copy, 10 units off; what that carries across a lane's edge lands in the
// strips of colour 0, written next. One long copy streams faster than a copy per row.
KESTOVA_WIDE_KERNEL void DrawShakePhase(Page const& page, platform::ScreenBuffer& screen, Axis const& axis, Toward toward)
{
    int const length = axis.length();
    auto const strip = axis.bytes(kDisplacement);
    if (toward == Toward::Start)
        transitions_p::CopyToScreen(page, strip, screen, 0, kPictureBytes - strip);
    else
        transitions_p::CopyToScreen(page, 0, screen, strip, kPictureBytes - strip);
    for (int lane = 0; lane < axis.lanes(); ++lane)
        transitions_p::ClearOnScreen(screen, axis.offset(lane, toward == Toward::Start ? length - kDisplacement : 0), strip);
}

// Every later phase follows the opposite one, which shows the same picture 20 units away: the
// whole picture moves back 20 units in one move, then in each lane 10 units come from the page
// and 10 become colour 0, over what the move carried across the lane's edge. The frame is that
// of drawing the phase afresh. One move of the whole picture streams faster than a move per
// row (and faster than moves of bands of rows with each band's strips written after it).
KESTOVA_WIDE_KERNEL void SwingShakePhase(Page const& page, platform::ScreenBuffer& screen, Axis const& axis, Toward toward)
{
    int const length = axis.length();
    auto const strip = axis.bytes(kDisplacement);
    transitions_p::MovePicture(screen, axis, 2 * kDisplacement, toward);
    for (int lane = 0; lane < axis.lanes(); ++lane) {
        if (toward == Toward::Start) {
            // The page's units 10 to L - 11 are now at 0, its last 10 units follow, then colour 0.
            int const edge = length - 2 * kDisplacement;
            transitions_p::CopyToScreen(page, axis.offset(lane, length - kDisplacement), screen, axis.offset(lane, edge), strip);
            transitions_p::ClearOnScreen(screen, axis.offset(lane, edge + kDisplacement), strip);
        } else {
            // Colour 0, the page's first 10 units, then its units 10 to L - 11, now at 20.
            transitions_p::ClearOnScreen(screen, axis.offset(lane, 0), strip);
            transitions_p::CopyToScreen(page, axis.offset(lane, 0), screen, axis.offset(lane, kDisplacement), strip);
        }
    }
}

// From the phase toward the end to the page in place: the picture moves back 10 units and the
// last 10 units of each lane come from the page.
KESTOVA_WIDE_KERNEL void SettleShake(Page const& page, platform::ScreenBuffer& screen, Axis const& axis)
{
    transitions_p::MovePicture(screen, axis, kDisplacement, Toward::Start);
    auto const strip = axis.bytes(kDisplacement);
    for (int lane = 0; lane < axis.lanes(); ++lane)
        transitions_p::CopyInPlace(page, screen, axis.offset(lane, axis.length() - kDisplacement), strip);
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
