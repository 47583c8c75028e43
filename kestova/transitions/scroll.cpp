#include "kestova/transitions/scroll.h"

#include "kestova/platform/bios.h"
#include "kestova/transitions/axis_step_p.h"

namespace kestova {

namespace {

using transitions_p::Axis;
using transitions_p::Toward;

struct Scroll {
    Axis axis;
    Toward toward;
    bool push; // the page moves in with the old picture; otherwise it stands still (a reveal)
};

// After step s, e = 2s units of each lane show the page; the screen holds the frame of step
// s - 1, whose page part is already right for a reveal and right but 2 units off for a push.
// So a push moves the whole picture, old and page part together, and takes only the 2 units
// that enter at the edge from the page; a reveal moves only the old part, lane by lane, and
// takes only the 2 units it uncovers. Both give the frame of rewriting the page's whole part.
// Step L / 2 (e = L) leaves the page whole: it is the final whole-page copy.
void ScrollStep(Page const& page, platform::ScreenBuffer& screen, Scroll const& scroll, int e)
{
    Axis const& axis = scroll.axis;
    int const length = axis.length();
    bool const to_start = scroll.toward == Toward::Start;
    // Where the moving part lies and goes, how long it is, and where the page's 2 new units
    // come from and go.
    int const moved = scroll.push ? length - 2 : length - e;
    int const move_from = to_start ? 2 : (scroll.push ? 0 : e - 2);
    int const move_to = to_start ? 0 : move_from + 2;
    int const page_from = scroll.push ? (to_start ? e - 2 : length - e) : (to_start ? length - e : e - 2);
    int const page_to = scroll.push ? (to_start ? length - 2 : 0) : page_from;
    transitions_p::MoveAndTakeTwo(page, screen, axis, move_from, move_to, moved, page_from, page_to);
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
