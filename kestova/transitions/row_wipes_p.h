// Private to transitions/ and its tests: the one routine behind the eight row wipes.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/pages/geometry.h"
#include "kestova/platform/display.h"

namespace kestova::transitions_p {

struct RowWipe {
    int bands;             // 1, 2, 4 or 8, each 200 / bands rows high
    bool outward;          // fronts start in the band's middle and move apart
    std::uint32_t pause_us;
    bool final_page_copy;  // a whole-page copy after the last step (changes no pixel)
};

// ceil(h / 2): a 25-row band takes 13 steps, its middle row copied twice.
constexpr int RowWipeSteps(RowWipe const& wipe)
{
    int const h = kHeight / wipe.bands;
    return (h + 1) / 2;
}

// Step j (0-based): the top front of every band, top band first, left to right; then the
// bottom front, bottom band first, right to left. Outward, band 0's upper front reaches row -1
// in the last step of a 25-row band: that row is not drawn.
void DrawRowWipeStep(Page const& page, platform::ScreenBuffer& screen, RowWipe const& wipe, int j);

// The whole wipe: steps with the pause between them, none before the first or after the last.
void RunRowWipe(Page const& page, RowWipe const& wipe);

}
