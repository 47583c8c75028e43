#include "transitions/slide.h"

#include "pages/wide_kernel.h"
#include "platform/bios.h"
#include "transitions/axis_p.h"
#include "transitions/screen_ops_p.h"

namespace kestova {

namespace {

using transitions_p::Axis;
using transitions_p::Toward;

struct Slide {
    Axis axis;
    Toward toward; // the direction the page moves in
};

// Step k redraws the page's leading e = 2k units at the edge it enters from, row 0 first; the
// old picture elsewhere is neither read nor moved. A horizontal step is 200 row runs, inline,
// so it is built with wide vectors.
KESTOVA_WIDE_KERNEL void SlideStep(Page const& page, platform::ScreenBuffer& screen, Slide const& slide, int e)
{
    Axis const& axis = slide.axis;
    int const length = axis.length();
    bool const to_start = slide.toward == Toward::Start;
    int const from = to_start ? 0 : length - e;
    int const to = to_start ? length - e : 0;
    for (int lane = 0; lane < axis.lanes(); ++lane)
        transitions_p::CopyToScreen(page, axis.offset(lane, from), screen, axis.offset(lane, to), axis.bytes(e));
}

// L / 2 steps, each announced. The last step is the whole page, so no final copy follows.
void RunSlide(Page const& page, Slide const& slide)
{
    auto& screen = platform::Screen();
    for (int k = 1; k <= slide.axis.length() / 2; ++k) {
        SlideStep(page, screen, slide, 2 * k);
        platform::AnnounceStep();
    }
}

constexpr Slide kSlideUp { transitions_p::kVertical, Toward::Start };
constexpr Slide kSlideDown { transitions_p::kVertical, Toward::End };
constexpr Slide kSlideLeft { transitions_p::kHorizontal, Toward::Start };
constexpr Slide kSlideRight { transitions_p::kHorizontal, Toward::End };

}

void SlideUp(Page const& page) { RunSlide(page, kSlideUp); }
void SlideDown(Page const& page) { RunSlide(page, kSlideDown); }
void SlideLeft(Page const& page) { RunSlide(page, kSlideLeft); }
void SlideRight(Page const& page) { RunSlide(page, kSlideRight); }

}
