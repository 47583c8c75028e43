#include "kestova/transitions/slide.h"

#include "kestova/platform/bios.h"
#include "kestova/transitions/axis_step_p.h"

namespace kestova {

namespace {

using transitions_p::Axis;
using transitions_p::Toward;

struct Slide {
    Axis axis;
    Toward toward; // the direction the page moves in
};

// Step k shows the page's leading e = 2k units at the edge it enters from; the old picture
// elsewhere is neither read nor moved. The screen holds the frame of step k - 1, whose page
// part is the same picture 2 units back: it moves the 2 units, and only the 2 units entering
// at the edge come from the page, which gives the frame of redrawing the whole part.
void SlideStep(Page const& page, platform::ScreenBuffer& screen, Slide const& slide, int e)
{
    Axis const& axis = slide.axis;
    int const length = axis.length();
    bool const to_start = slide.toward == Toward::Start;
    // Where the part shown so far (e - 2 units) lies and goes, and where the new units go.
    int const shown_from = to_start ? length - e + 2 : 0;
    int const shown_to = to_start ? length - e : 2;
    int const entering = to_start ? length - 2 : 0;
    int const page_from = to_start ? e - 2 : length - e;
    transitions_p::MoveAndTakeTwo(page, screen, axis, shown_from, shown_to, e - 2, page_from, entering);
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
