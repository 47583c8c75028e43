#include "kestova/transitions/box.h"

#include "kestova/platform/bios.h"
#include "kestova/transitions/screen_ops_p.h"

namespace kestova {

namespace {

using transitions_p::CopyInPlace;

constexpr std::uint32_t kBoxPauseUs = 12000;
constexpr int kLastBox = 100;
constexpr int kCentreRow = 100;

// Columns the side edges move outward (grow) or inward (shrink) after box n is drawn.
// d(1) + ... + d(100) = 160.
constexpr int EdgeStep(int n) { return (n % 2 == 1 || n % 10 == 0) ? 2 : 1; }

// The outline of box n with left column `left`: rows 100 - n to 100 + n (row 200 is off the
// screen and skipped), columns left to 319 - left, sides 2 pixels wide. Reads only the page.
void DrawBoxOutline(Page const& page, platform::ScreenBuffer& screen, int n, int left)
{
    int const top = kCentreRow - n;
    int const bottom = kCentreRow + n;
    int const right = kWidth - 1 - left;
    auto const line = static_cast<std::size_t>(right - left + 1);
    CopyInPlace(page, screen, PixelOffset(left, top), line);
    if (bottom < kHeight)
        CopyInPlace(page, screen, PixelOffset(left, bottom), line);
    for (int y = top; y < bottom; ++y) {
        CopyInPlace(page, screen, PixelOffset(left, y), 2);
        CopyInPlace(page, screen, PixelOffset(right - 1, y), 2);
    }
}

}

void BoxGrow(Page const& page)
{
    auto& screen = platform::Screen();
    int left = 158;
    for (int n = 1;; ++n) {
        DrawBoxOutline(page, screen, n, left);
        if (n == kLastBox)
            return;
        platform::Wait(kBoxPauseUs);
        left -= EdgeStep(n);
    }
}

void BoxShrink(Page const& page)
{
    auto& screen = platform::Screen();
    int left = 0;
    for (int n = kLastBox;; --n) {
        DrawBoxOutline(page, screen, n, left);
        if (n == 1)
            return;
        platform::Wait(kBoxPauseUs);
        left += EdgeStep(n);
    }
}

}
