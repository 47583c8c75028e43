#include "kestova/transitions/column_wipes.h"

#include "kestova/platform/bios.h"
#include "kestova/transitions/screen_ops_p.h"

namespace kestova {

namespace {

using transitions_p::CopyInPlace;

struct ColumnWipe {
    int panels;  // 1, 2, 4 or 8, each 320 / panels columns wide
    bool outward; // fronts start in the panel's middle and move apart
    std::uint32_t pause_us;
};

// Step k (0-based), row by row from the top: in each row the first front's column pair of every
// panel, left to right, then the second front's. Each pair is one word; over all steps every
// screen byte is written exactly once.
void DrawColumnWipeStep(Page const& page, platform::ScreenBuffer& screen, ColumnWipe const& wipe, int k)
{
    int const w = kWidth / wipe.panels;
    // Panel-relative even columns of the two fronts in step k.
    int const first = wipe.outward ? w / 2 - 2 - 2 * k : 2 * k;
    int const second = wipe.outward ? w / 2 + 2 * k : w - 2 - 2 * k;
    for (int y = 0; y < kHeight; ++y) {
        for (int p = 0; p < wipe.panels; ++p)
            CopyInPlace(page, screen, PixelOffset(p * w + first, y), kWordBytes);
        for (int p = 0; p < wipe.panels; ++p)
            CopyInPlace(page, screen, PixelOffset(p * w + second, y), kWordBytes);
    }
}

// w / 4 steps with the pause between them, none before the first or after the last, and no
// whole-page copy.
void RunColumnWipe(Page const& page, ColumnWipe const& wipe)
{
    auto& screen = platform::Screen();
    int const steps = kWidth / wipe.panels / 4;
    for (int k = 0;; ++k) {
        DrawColumnWipeStep(page, screen, wipe, k);
        if (k == steps - 1)
            return;
        platform::Wait(wipe.pause_us);
    }
}

// panels, outward, pause between steps (us)
constexpr ColumnWipe kInward1 { 1, false, 20000 };
constexpr ColumnWipe kInward2 { 2, false, 35000 };
constexpr ColumnWipe kInward4 { 4, false, 50000 };
constexpr ColumnWipe kInward8 { 8, false, 65000 };
constexpr ColumnWipe kOutward1 { 1, true, 15000 };
constexpr ColumnWipe kOutward2 { 2, true, 30000 };
constexpr ColumnWipe kOutward4 { 4, true, 45000 };
constexpr ColumnWipe kOutward8 { 8, true, 60000 };

}

void WipeColumnsInward1(Page const& page) { RunColumnWipe(page, kInward1); }
void WipeColumnsInward2(Page const& page) { RunColumnWipe(page, kInward2); }
void WipeColumnsInward4(Page const& page) { RunColumnWipe(page, kInward4); }
void WipeColumnsInward8(Page const& page) { RunColumnWipe(page, kInward8); }
void WipeColumnsOutward1(Page const& page) { RunColumnWipe(page, kOutward1); }
void WipeColumnsOutward2(Page const& page) { RunColumnWipe(page, kOutward2); }
void WipeColumnsOutward4(Page const& page) { RunColumnWipe(page, kOutward4); }
void WipeColumnsOutward8(Page const& page) { RunColumnWipe(page, kOutward8); }

}
