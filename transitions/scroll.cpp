#include "transitions/scroll.h"

#include "pages/block_copy.h"
#include "pages/wide_kernel.h"
#include "platform/bios.h"
#include "transitions/axis_p.h"
#include "transitions/screen_ops_p.h"

namespace kestova {

namespace {

using transitions_p::Axis;
using transitions_p::Toward;

struct Scroll {
    Axis axis;
    Toward toward;
    bool push; // the page moves in with the old picture; otherwise it stands still (a reveal)
};

// Step s of one lane, e = 2s units of it now belonging to the page. First the old picture still
// on screen (L - e units) moves 2 units as one overlapping move, then the page's part is written
// afresh from the page, never moved.
[[gnu::always_inline]] inline void ScrollLane(Page const& page, platform::ScreenBuffer& screen, Scroll const& scroll, int lane, int e)
{
    Axis const& axis = scroll.axis;
    int const length = axis.length();
    auto const old_bytes = axis.bytes(length - e);
    bool const to_start = scroll.toward == Toward::Start;
    // Where the page's part of the lane lies on the screen.
    int const page_start = to_start ? length - e : 0;
    if (to_start)
        transitions_p::MoveWithinScreen(screen, axis.offset(lane, 2), axis.offset(lane, 0), old_bytes);
    else
        transitions_p::MoveWithinScreen(screen, axis.offset(lane, e - 2), axis.offset(lane, e), old_bytes);

    if (scroll.push) {
        // The leading e units of the page.
        int const from = to_start ? 0 : length - e;
        transitions_p::CopyToScreen(page, axis.offset(lane, from), screen, axis.offset(lane, page_start), axis.bytes(e));
    } else if (axis.vertical) {
        // Only the two rows just uncovered; the rest of the page's part is already in place.
        int const fresh = to_start ? page_start : e - 2;
        transitions_p::CopyInPlace(page, screen, axis.offset(lane, fresh), axis.bytes(2));
    } else {
        // A horizontal reveal rewrites the whole uncovered part of the row.
        transitions_p::CopyInPlace(page, screen, axis.offset(lane, page_start), axis.bytes(e));
    }
}

// Every lane of one step; the lanes (rows) of a horizontal scroll go in the direction of the
// move: top row first when moving left, bottom row first when moving right. A horizontal step
// is 400 row runs, inline, so it is built with wide vectors.
KESTOVA_WIDE_KERNEL void ScrollStep(Page const& page, platform::ScreenBuffer& screen, Scroll const& scroll, int e)
{
    int const lanes = scroll.axis.lanes();
    bool const to_start = scroll.toward == Toward::Start;
    for (int i = 0; i < lanes; ++i)
        ScrollLane(page, screen, scroll, to_start ? i : lanes - 1 - i, e);
}

// L / 2 - 1 steps, each announced, then the whole page, a frame of its own.
void RunScroll(Page const& page, Scroll const& scroll)
{
    auto& screen = platform::Screen();
    int const steps = scroll.axis.length() / 2 - 1;
    for (int s = 1; s <= steps; ++s) {
        ScrollStep(page, screen, scroll, 2 * s);
        platform::AnnounceStep();
    }
    PageToScreen(page);
    platform::AnnounceStep();
}

constexpr Scroll kPushUp { transitions_p::kVertical, Toward::Start, true };
constexpr Scroll kPushDown { transitions_p::kVertical, Toward::End, true };
constexpr Scroll kPushLeft { transitions_p::kHorizontal, Toward::Start, true };
constexpr Scroll kPushRight { transitions_p::kHorizontal, Toward::End, true };
constexpr Scroll kRevealUp { transitions_p::kVertical, Toward::Start, false };
constexpr Scroll kRevealDown { transitions_p::kVertical, Toward::End, false };
constexpr Scroll kRevealLeft { transitions_p::kHorizontal, Toward::Start, false };
constexpr Scroll kRevealRight { transitions_p::kHorizontal, Toward::End, false };

}

void PushUp(Page const& page) { RunScroll(page, kPushUp); }
void PushDown(Page const& page) { RunScroll(page, kPushDown); }
void PushLeft(Page const& page) { RunScroll(page, kPushLeft); }
void PushRight(Page const& page) { RunScroll(page, kPushRight); }
void RevealUp(Page const& page) { RunScroll(page, kRevealUp); }
void RevealDown(Page const& page) { RunScroll(page, kRevealDown); }
void RevealLeft(Page const& page) { RunScroll(page, kRevealLeft); }
void RevealRight(Page const& page) { RunScroll(page, kRevealRight); }

}
