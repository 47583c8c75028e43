#include "kestova/transitions/scroll.h"

#include "kestova/pages/wide_kernel.h"
#include "kestova/platform/bios.h"
#include "kestova/transitions/axis_p.h"
#include "kestova/transitions/screen_ops_p.h"

namespace kestova {

namespace {

using transitions_p::Axis;
using transitions_p::Toward;

struct Scroll {
    Axis axis;
    Toward toward;
    bool push; // the page moves in with the old picture; otherwise it stands still (a reveal)
};

// The page units of a row up to which a horizontal reveal moves the whole picture (see below).
constexpr int kWholeMoveUpTo = 128;

// After step s, e = 2s units of each lane show the page; the screen holds the frame of step
// s - 1, whose page part is already right for a reveal and right but 2 units off for a push.
// So a push moves the whole picture, old and page part together, and takes only the 2 units
// that enter at the edge from the page; a reveal moves only the old part, lane by lane, and
// takes only the 2 units it uncovers. Both give the frame of rewriting the page's whole part.
// Step L / 2 (e = L) leaves the page whole: it is the final whole-page copy.
//
// Built with wide vectors: a horizontal reveal moves 200 row runs inline.
KESTOVA_WIDE_KERNEL void ScrollStep(Page const& page, platform::ScreenBuffer& screen, Scroll const& scroll, int e)
{
    Axis const& axis = scroll.axis;
    int const length = axis.length();
    bool const to_start = scroll.toward == Toward::Start;
    if (scroll.push) {
        transitions_p::MovePicture(screen, axis, 2, scroll.toward);
        // The page's units e - 2 and e - 1 from its leading edge.
        int const from = to_start ? e - 2 : length - e;
        int const to = to_start ? length - 2 : 0;
        for (int lane = 0; lane < axis.lanes(); ++lane)
            transitions_p::CopyToScreen(page, axis.offset(lane, from), screen, axis.offset(lane, to), axis.bytes(2));
        return;
    }
    // The old part, L - e units, moves 2 units; the 2 units it leaves show the page in place.
    int const old_from = to_start ? 2 : e - 2;
    int const old_to = to_start ? 0 : e;
    int const fresh = to_start ? length - e : e - 2;
    // Horizontally, while the old part is long (the first 64 steps), the whole picture moves in
    // one move, which streams far faster than 200 row moves of 192 bytes or more (whose loads
    // cannot all be aligned), and the page's part of every row, e units, is copied again over
    // what the move shifted and carried across the rows' edges. Later steps move rows.
    if (axis.lanes() > 1 && e <= kWholeMoveUpTo) {
        transitions_p::MovePicture(screen, axis, 2, scroll.toward);
        int const page_part = to_start ? length - e : 0;
        for (int lane = 0; lane < axis.lanes(); ++lane)
            transitions_p::CopyInPlace(page, screen, axis.offset(lane, page_part), axis.bytes(e));
        return;
    }
    for (int lane = 0; lane < axis.lanes(); ++lane) {
        if (e < length)
            transitions_p::MoveWithinScreen(screen, axis.offset(lane, old_from), axis.offset(lane, old_to), axis.bytes(length - e));
        transitions_p::CopyInPlace(page, screen, axis.offset(lane, fresh), axis.bytes(2));
    }
}

// L / 2 - 1 steps, then the whole page; each is a frame of its own.
void RunScroll(Page const& page, Scroll const& scroll)
{
    auto& screen = platform::Screen();
    for (int s = 1; s <= scroll.axis.length() / 2; ++s) {
        ScrollStep(page, screen, scroll, 2 * s);
        platform::AnnounceStep();
    }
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
