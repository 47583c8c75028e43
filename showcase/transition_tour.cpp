/*
 * Plays the box, slide, reveal and push transitions, switching between the stripes, a snapshot of
 * the screen and a work page whose colours change between showings. It needs Image1, WorkPage and
 * StripePage filled beforehand, and leaves SnapshotPage for the wipe tour.
 */
#include "kestova/pages/block_copy.h"
#include "kestova/pages/color_substitution.h"
#include "kestova/platform/marker.h"
#include "showcase/showcase.h"

namespace kestova::showcase {

namespace {

void shift(Page& page, int low, int high, int amount)
{
    auto const l = static_cast<std::uint16_t>(low), h = static_cast<std::uint16_t>(high);
    auto const a = static_cast<std::int16_t>(amount);
    ShiftColorRange(page, l, h, a);
}

void replace(Page& page, int old_color, int new_color)
{
    auto const o = static_cast<std::uint16_t>(old_color), n = static_cast<std::uint16_t>(new_color);
    ReplaceColor(page, o, n);
}

}

void TransitionTour(Objects& objects)
{
    platform::AnnouncePhase("TransitionTour", "transition tour");
    Page& work = *objects.WorkPage;
    Page const& stripes = *objects.StripePage;

    CopyFullScreenImage(objects.Image1, work);
    objects.SnapshotPage = std::make_unique<Page>();
    // Taken before the first transition, while the screen still shows what the previous phase
    // left.
    ScreenToPage(*objects.SnapshotPage);
    Page const& snapshot = *objects.SnapshotPage;

    // Seven pairs of one band shift and one replacement, each applied off screen; together they
    // bring band 32..47 and colour 95 back where they started.
    Play(Transition::BoxGrow, work);
    // The band goes 32, 96, 192, 32, 240, 224, 64, 32 and the single colour 95, 38, 75, 95, 23,
    // 120, 200, 95. Here the shift must come first: a new 38 would lie inside 32..47 and be moved
    // on to 102.
    shift(work, 32, 47, 64);
    replace(work, 95, 38);
    Play(Transition::BoxShrink, work);
    shift(work, 96, 111, 96);
    replace(work, 38, 75);
    Play(Transition::BoxGrow, work);
    Play(Transition::SlideDown, stripes);
    Play(Transition::RevealUp, snapshot);
    Play(Transition::SlideUp, stripes);
    shift(work, 192, 207, -160);
    replace(work, 75, 95);
    Play(Transition::RevealDown, work);
    Play(Transition::SlideLeft, snapshot);
    Play(Transition::RevealRight, work);
    Play(Transition::SlideRight, snapshot);
    shift(work, 32, 47, 208);
    replace(work, 95, 23);
    Play(Transition::RevealLeft, work);
    Play(Transition::PushDown, snapshot);
    shift(work, 240, 255, -16);
    replace(work, 23, 120);
    Play(Transition::PushUp, work);
    Play(Transition::PushLeft, snapshot);
    shift(work, 224, 239, -160);
    replace(work, 120, 200);
    Play(Transition::PushRight, work);
    // This last pair is not shown here; it restores the work page for the phase that follows.
    shift(work, 64, 79, -32);
    replace(work, 200, 95);
}

}
