#include "transitions/shake.h"

#include "pages/block_copy.h"
#include "pages/wide_kernel.h"
#include "platform/bios.h"
#include "transitions/axis_p.h"
#include "transitions/screen_ops_p.h"

namespace kestova {

namespace {

using transitions_p::Axis;
using transitions_p::Toward;

// 10 rows (1600 words) vertically, 10 pixels (5 words) horizontally.
constexpr int kDisplacement = 10;

// One phase: every lane shows the page displaced by 10 units toward the start or the end, the
// uncovered 10 units in colour 0. Every screen byte is written once, in ascending order. A
// horizontal phase is 400 row runs, inline, so it is built with wide vectors.
KESTOVA_WIDE_KERNEL void DrawShakePhase(Page const& page, platform::ScreenBuffer& screen, Axis const& axis, Toward toward)
{
    int const length = axis.length();
    auto const shown = axis.bytes(length - kDisplacement);
    auto const strip = axis.bytes(kDisplacement);
    for (int lane = 0; lane < axis.lanes(); ++lane) {
        if (toward == Toward::Start) {
            transitions_p::CopyToScreen(page, axis.offset(lane, kDisplacement), screen, axis.offset(lane, 0), shown);
            transitions_p::ClearOnScreen(screen, axis.offset(lane, length - kDisplacement), strip);
        } else {
            transitions_p::ClearOnScreen(screen, axis.offset(lane, 0), strip);
            transitions_p::CopyToScreen(page, axis.offset(lane, 0), screen, axis.offset(lane, kDisplacement), shown);
        }
    }
}

// `cycles` cycles of two phases, each phase announced; then the page in place, a frame of its
// own. A count of 0 makes no cycle.
void RunShake(Page const& page, std::uint16_t cycles, Axis const& axis)
{
    auto& screen = platform::Screen();
    for (unsigned left = cycles; left > 0; --left) {
        DrawShakePhase(page, screen, axis, Toward::Start);
        platform::AnnounceStep();
        DrawShakePhase(page, screen, axis, Toward::End);
        platform::AnnounceStep();
    }
    PageToScreen(page);
    platform::AnnounceStep();
}

}

void ShakeVertical(Page const& page, std::uint16_t const& cycles) { RunShake(page, cycles, transitions_p::kVertical); }

void ShakeHorizontal(Page const& page, std::uint16_t const& cycles) { RunShake(page, cycles, transitions_p::kHorizontal); }

}
