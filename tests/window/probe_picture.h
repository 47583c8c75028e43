// The picture and colour table that window_probe shows, for the probe and the tests that
// check its window.
#pragma once

#include "kestova/platform/display.h"

namespace kestova::testing {

inline constexpr char const* kProbeTitle = "kestova window probe";

// Entry k + 1 (k = 0..63) is (k, 63 - k, 37k mod 64): every 6-bit value of every component
// appears. Entry 65 is white. Entry 0 stays black.
inline platform::ColorTable ProbeColors()
{
    platform::ColorTable colors {};
    for (int k = 0; k < 64; ++k) {
        colors[3 * (k + 1)] = static_cast<std::uint8_t>(k);
        colors[3 * (k + 1) + 1] = static_cast<std::uint8_t>(63 - k);
        colors[3 * (k + 1) + 2] = static_cast<std::uint8_t>(37 * k % 64);
    }
    colors[3 * 65] = colors[3 * 65 + 1] = colors[3 * 65 + 2] = 63;
    return colors;
}

inline constexpr int kProbeBlockWidth = 40, kProbeBlockHeight = 25;

// An 8 x 8 grid of 40 x 25 blocks, block k in colour k + 1, no black anywhere (so the picture's
// edges show against the letterbox). Each block's top-left 6 x 6 corner is a one-pixel
// checkerboard with white, which any smoothing would blend.
inline platform::ScreenBuffer ProbePicture()
{
    platform::ScreenBuffer screen {};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int const k = (y / kProbeBlockHeight) * 8 + x / kProbeBlockWidth;
            int const bx = x % kProbeBlockWidth, by = y % kProbeBlockHeight;
            bool const white = bx < 6 && by < 6 && (bx + by) % 2 == 1;
            screen[PixelOffset(x, y)] = static_cast<std::uint8_t>(white ? 65 : k + 1);
        }
    return screen;
}

}
