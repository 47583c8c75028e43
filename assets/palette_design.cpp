/*
 * Builds the 256-colour table from a few hand-picked colours and hands out runs of its indices.
 * DesignPalette fills a zeroed table through set for single colours and ramp for blended runs,
 * with positions taken from the entry constants. Entries returns the matching indices as a Ramp,
 * so a picture and the table agree only while both use the same first entry and count. The runs
 * together fill 0 to 255 without a gap, so lengthening one overwrites its neighbour.
 */
#include "assets/palette_design.h"

#include <cmath>
#include <initializer_list>

namespace kestova::assets {

namespace {

struct Stop {
    double at; // 0..1 along the ramp
    int r, g, b;
};

using Table = std::array<std::uint8_t, 768>;

// Components are stored as given, with no scaling or clamping, so callers must keep them within
// 0..63 and the index within 0..255.
void set(Table& table, int index, int r, int g, int b)
{
    auto const i = static_cast<std::size_t>(index) * 3;
    table[i] = static_cast<std::uint8_t>(r);
    table[i + 1] = static_cast<std::uint8_t>(g);
    table[i + 2] = static_cast<std::uint8_t>(b);
}

// Entries first .. first + count - 1 interpolated linearly between the stops.
void ramp(Table& table, int first, int count, std::initializer_list<Stop> stops)
{
    for (int i = 0; i < count; ++i) {
        double const t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        // The stops must be in ascending order: lo ends as the last one at or before t, hi as the
        // first at or after it.
        Stop const* lo = stops.begin();
        Stop const* hi = stops.begin();
        for (Stop const* s = stops.begin(); s != stops.end(); ++s) {
            if (s->at <= t)
                lo = s;
            if (s->at >= t) {
                hi = s;
                break;
            }
        }
        double const span = hi->at - lo->at;
        // When t falls exactly on a stop, lo and hi are the same and the span is 0, so the stop's
        // colour is used unchanged.
        double const f = span > 0 ? (t - lo->at) / span : 0.0;
        // Adding 0.5 before the floor rounds to nearest, on falling components too. The second of
        // kMembrane's 6 entries has t = 0.2, so f = 0.4 and red is 16 + 22 * 0.4 = 24.8, stored as
        // 25.
        auto component = [f](int a, int b) { return static_cast<int>(std::floor(a + (b - a) * f + 0.5)); };
        set(table, first + i, component(lo->r, hi->r), component(lo->g, hi->g), component(lo->b, hi->b));
    }
}

}

// The last index must not pass 255, or the cast wraps it to the table's start. Entries(20, 2)
// gives 20 and 21.
Ramp Entries(int first, int count)
{
    Ramp r;
    for (int i = 0; i < count; ++i)
        r.push_back(static_cast<std::uint8_t>(first + i));
    return r;
}

std::array<std::uint8_t, 768> DesignPalette()
{
    using namespace entry;
    Table t {};
    set(t, kBlack, 0, 0, 0);

    // The figure: a red dragon.
    set(t, kOutline, 7, 2, 4);
    // A stop between two entries only bends the ramp: the fourth entry lies at 3/7, just short of
    // 0.45, and comes out as 41, 8, 8.
    ramp(t, kScales, 8, { { 0, 18, 3, 6 }, { 0.45, 42, 8, 8 }, { 0.8, 58, 22, 8 }, { 1, 63, 40, 16 } });
    ramp(t, kBelly, 4, { { 0, 40, 24, 8 }, { 1, 63, 54, 30 } });
    ramp(t, kMembrane, 6, { { 0, 16, 4, 14 }, { 0.5, 38, 12, 22 }, { 1, 58, 30, 30 } });
    ramp(t, kHorn, 2, { { 0, 44, 40, 30 }, { 1, 62, 60, 50 } });
    set(t, kEye, 63, 60, 8);
    set(t, kRedSun, 63, 20, 4);
    ramp(t, kSpines, 4, { { 0, 20, 2, 8 }, { 1, 40, 6, 14 } });
    ramp(t, kReedRim, 4, { { 0, 30, 12, 10 }, { 1, 60, 36, 16 } });

    // Image1, a lake at sunset. The sky band doubles as the opening stripes.
    ramp(t, kSunset, 16,
        { { 0, 6, 3, 18 }, { 0.27, 16, 6, 30 }, { 0.53, 36, 11, 36 }, { 0.73, 53, 21, 30 }, { 0.87, 61, 34, 20 }, { 1, 63, 50, 26 } });
    ramp(t, kFarPeaks, 8, { { 0, 16, 9, 26 }, { 1, 40, 24, 40 } });
    ramp(t, kNearPeaks, 8, { { 0, 6, 3, 13 }, { 1, 24, 11, 26 } });
    ramp(t, kForest, 8, { { 0, 2, 2, 6 }, { 1, 14, 10, 18 } });
    // Seven entries, not eight, because the next one, 95, is the sun.
    ramp(t, kMeadow, 7, { { 0, 10, 6, 10 }, { 1, 34, 18, 16 } });
    set(t, kSun, 63, 61, 46);
    ramp(t, kDeepWater, 8, { { 0, 2, 1, 8 }, { 1, 14, 7, 24 } });
    ramp(t, kShore, 16, { { 0, 3, 2, 4 }, { 0.6, 16, 8, 10 }, { 1, 34, 16, 10 } });

    // Tour bands and entries: each a ramp of its own from the sky's dark top to its horizon.
    ramp(t, kNight, 16, { { 0, 0, 0, 3 }, { 0.4, 1, 2, 10 }, { 11.0 / 15, 3, 6, 22 }, { 1, 24, 16, 42 } });
    set(t, kNightBlue, 3, 6, 22);
    ramp(t, kTeal, 16, { { 0, 0, 8, 12 }, { 0.35, 2, 24, 28 }, { 0.7, 12, 44, 40 }, { 1, 44, 63, 52 } });
    set(t, kCyanSun, 20, 60, 63);
    // Starts after kCyanSun at 120 and ends at 127, just before the day sky.
    ramp(t, kGrey, 7, { { 0, 8, 8, 10 }, { 1, 50, 50, 52 } });
    ramp(t, kAzure, 16, { { 0, 4, 14, 42 }, { 0.3, 12, 28, 54 }, { 0.6, 28, 44, 62 }, { 1, 54, 61, 63 } });
    ramp(t, kMagenta, 16, { { 0, 10, 0, 8 }, { 0.35, 30, 2, 24 }, { 0.7, 50, 10, 42 }, { 1, 63, 44, 58 } });
    ramp(t, kLime, 16, { { 0, 2, 8, 4 }, { 0.35, 8, 26, 6 }, { 0.7, 28, 46, 8 }, { 1, 56, 63, 34 } });

    // Image6, a summer valley with a castle.
    ramp(t, kDaySky, 16, { { 0, 10, 20, 46 }, { 0.6, 24, 40, 58 }, { 1, 44, 54, 62 } });
    ramp(t, kCloud, 8, { { 0, 30, 36, 50 }, { 0.5, 48, 52, 60 }, { 1, 63, 63, 63 } });
    ramp(t, kBlueHills, 8, { { 0, 14, 22, 38 }, { 1, 34, 42, 54 } });
    ramp(t, kGrass, 8, { { 0, 6, 18, 6 }, { 0.5, 18, 36, 8 }, { 1, 40, 52, 14 } });
    ramp(t, kRock, 8, { { 0, 12, 10, 12 }, { 0.5, 30, 26, 24 }, { 1, 50, 46, 40 } });
    ramp(t, kWoods, 8, { { 0, 2, 8, 4 }, { 1, 14, 28, 10 } });
    ramp(t, kStone, 6, { { 0, 26, 24, 26 }, { 1, 54, 52, 48 } });
    // Ends at 191, directly below the kAzure band.
    ramp(t, kRoof, 2, { { 0, 36, 8, 6 }, { 1, 54, 16, 10 } });
    return t;
}

}
