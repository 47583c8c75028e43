// Test support for the transitions: pictures that differ at every pixel, a fixture that puts
// an old picture on the screen, and a comparison that names the first wrong pixel.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "kestova/pages/geometry.h"
#include "support/headless.h"

namespace kestova::testing {

// A scrambled picture, so that any misplaced copy shows. Pictures of seeds 0, 1 and 2 differ
// from one another at every pixel.
inline Page Pattern(int seed)
{
    Page page {};
    for (std::size_t i = 0; i < page.size(); ++i) {
        auto h = static_cast<std::uint32_t>(i) * 2654435761u;
        h ^= h >> 15;
        page[i] = static_cast<std::uint8_t>((h >> 24) + 85u * static_cast<std::uint32_t>(seed));
    }
    return page;
}

inline std::uint8_t At(platform::ScreenBuffer const& picture, int x, int y) { return picture[PixelOffset(x, y)]; }

// Empty when `actual` equals expected(x, y) everywhere; otherwise the first differing pixel.
template <class Expected>
std::string FirstDifference(platform::ScreenBuffer const& actual, Expected expected)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            auto const want = static_cast<int>(expected(x, y));
            auto const got = static_cast<int>(At(actual, x, y));
            if (got != want) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << ") is " << got << ", expected " << want;
                return out.str();
            }
        }
    return {};
}

// The old picture is on the screen, the page is about to come in.
class TransitionTest : public HeadlessTest {
protected:
    TransitionTest() { screen() = old; }

    // Picks the page pixel where `from_page(x, y)` holds, the old one elsewhere.
    template <class Where>
    auto PageWhere(Where from_page) const
    {
        return [this, from_page](int x, int y) { return from_page(x, y) ? At(page, x, y) : At(old, x, y); };
    }

    // The screens of all frames presented for `reason`, in order.
    std::vector<platform::ScreenBuffer const*> ScreensOf(platform::FrameReason reason) const
    {
        std::vector<platform::ScreenBuffer const*> screens;
        for (auto const& f : frames)
            if (f.reason == reason)
                screens.push_back(&f.screen);
        return screens;
    }

    Page const old = Pattern(0);
    Page const page = Pattern(1);
};

}
