/*
 * Uncovers the page on the screen by whole rows, two fronts moving through each horizontal band.
 * Every public wipe passes its constant settings to RunRowWipe, which draws step after step
 * through DrawRowWipeStep and pauses between them. Nothing is kept from one wipe to the next
 * except the screen itself.
 */
#include "kestova/transitions/row_wipes.h"

#include "kestova/pages/block_copy.h"
#include "kestova/platform/bios.h"
#include "kestova/transitions/row_wipes_p.h"
#include "kestova/transitions/screen_ops_p.h"

namespace kestova {

namespace transitions_p {

namespace {

// Row y of the page onto row y of the screen, 160 words; rows off the screen are skipped.
void CopyRowLeftToRight(Page const& page, platform::ScreenBuffer& screen, int y)
{
    if (y < 0 || y >= kHeight)
        return;
    CopyInPlace(page, screen, RowOffset(y), kRowBytes);
}

void CopyRowRightToLeft(Page const& page, platform::ScreenBuffer& screen, int y)
{
    // Row -1 does arrive here, from band 0 in the last outward step of eight bands; without the
    // test its offset would lie outside the picture.
    if (y < 0 || y >= kHeight)
        return;
    // The casts keep x signed: after column 0 it becomes -2 and ends the loop, where an unsigned x
    // would wrap round.
    for (int x = kWidth - static_cast<int>(kWordBytes); x >= 0; x -= static_cast<int>(kWordBytes))
        CopyInPlace(page, screen, PixelOffset(x, y), kWordBytes);
}

}

void DrawRowWipeStep(Page const& page, platform::ScreenBuffer& screen, RowWipe const& wipe, int j)
{
    int const h = kHeight / wipe.bands;
    int const middle = h / 2;
    // Band-relative rows of the two fronts in step j.
    int const first = wipe.outward ? middle + j : j;
    // With h = 25 and j = 12, inward gives 12 for both fronts; outward gives 24 and -1, and in
    // band 1 that -1 is screen row 24, just drawn by band 0's first front.
    int const second = wipe.outward ? middle - 1 - j : h - 1 - j;
    for (int b = 0; b < wipe.bands; ++b)
        CopyRowLeftToRight(page, screen, b * h + first);
    for (int b = wipe.bands - 1; b >= 0; --b)
        CopyRowRightToLeft(page, screen, b * h + second);
}

void RunRowWipe(Page const& page, RowWipe const& wipe)
{
    auto& screen = platform::Screen();
    int const steps = RowWipeSteps(wipe);
    for (int j = 0;; ++j) {
        DrawRowWipeStep(page, screen, wipe, j);
        // Leaving before the wait gives one pause fewer than steps: 25-row bands take 13 steps and
        // 12 pauses, 780000 us in all.
        if (j == steps - 1)
            break;
        platform::Wait(wipe.pause_us);
    }
    // No frame of its own: the steps have already drawn every row.
    if (wipe.final_page_copy)
        PageToScreen(page);
}

}

namespace {

using transitions_p::RowWipe;

// bands, outward, pause between steps (us), final whole-page copy
constexpr RowWipe kInward1 { 1, false, 20000, false };
constexpr RowWipe kInward2 { 2, false, 35000, false };
constexpr RowWipe kInward4 { 4, false, 50000, false };
constexpr RowWipe kInward8 { 8, false, 65000, true };
constexpr RowWipe kOutward1 { 1, true, 20000, false };
constexpr RowWipe kOutward2 { 2, true, 35000, false };
constexpr RowWipe kOutward4 { 4, true, 50000, false };
constexpr RowWipe kOutward8 { 8, true, 65000, true };

}

void WipeRowsInward1(Page const& page) { transitions_p::RunRowWipe(page, kInward1); }
void WipeRowsInward2(Page const& page) { transitions_p::RunRowWipe(page, kInward2); }
void WipeRowsInward4(Page const& page) { transitions_p::RunRowWipe(page, kInward4); }
void WipeRowsInward8(Page const& page) { transitions_p::RunRowWipe(page, kInward8); }
void WipeRowsOutward1(Page const& page) { transitions_p::RunRowWipe(page, kOutward1); }
void WipeRowsOutward2(Page const& page) { transitions_p::RunRowWipe(page, kOutward2); }
void WipeRowsOutward4(Page const& page) { transitions_p::RunRowWipe(page, kOutward4); }
void WipeRowsOutward8(Page const& page) { transitions_p::RunRowWipe(page, kOutward8); }

}
