// The shipped colour table (shade.ary) and the palette entries each picture draws with.
//
// The transition tour moves Image1's sky between the bands 32-47, 96-111, 192-207, 240-255,
// 224-239 and 64-79, and its sun between the entries 95, 38, 75, 23, 120 and 200; each band is a
// ramp of its own and each of those entries a colour of its own. The pictures' other colours lie
// outside every band and entry that the tour passes through.
#pragma once

#include <array>
#include <cstdint>

#include "assets/art.h"

namespace kestova::assets {

// 256 entries of red, green, blue, 0..63 each.
std::array<std::uint8_t, 768> DesignPalette();

// Entries [first, first + count) as a ramp, darkest first.
Ramp Entries(int first, int count);

namespace entry {
inline constexpr int kBlack = 0;
// The figure.
inline constexpr int kOutline = 1;
inline constexpr int kScales = 2;     // 8: deep red to orange
inline constexpr int kBelly = 10;     // 4: ochre to pale gold
inline constexpr int kMembrane = 14;  // 6: dark plum to warm rose
inline constexpr int kHorn = 20;      // 2: ivory
inline constexpr int kEye = 22;
inline constexpr int kRedSun = 23;    // tour entry
inline constexpr int kSpines = 24;    // 4: dark crimson
inline constexpr int kReedRim = 28;   // 4: Image1, sunlit tips of the reeds
// Image1.
inline constexpr int kSunset = 32;    // 16: the sky, indigo at the top to gold at the horizon
inline constexpr int kFarPeaks = 48;  // 8: hazy lilac
inline constexpr int kNearPeaks = 56; // 8: dusky violet
inline constexpr int kNight = 64;     // 16: tour band, black-blue to violet
inline constexpr int kNightBlue = 75; // tour entry, the finale's background
inline constexpr int kForest = 80;    // 8: Image1, the far shore's woods
inline constexpr int kMeadow = 88;    // 7: Image1, the far shore's fields
inline constexpr int kSun = 95;       // tour entry, Image1's sun
inline constexpr int kTeal = 96;      // 16: tour band
inline constexpr int kDeepWater = 112; // 8: Image1, the lake's shadowed ripples
inline constexpr int kCyanSun = 120;  // tour entry
inline constexpr int kGrey = 121;     // 7: spare neutral ramp
// Image6.
inline constexpr int kDaySky = 128;   // 16
inline constexpr int kCloud = 144;    // 8
inline constexpr int kBlueHills = 152; // 8
inline constexpr int kGrass = 160;    // 8
inline constexpr int kRock = 168;     // 8
inline constexpr int kWoods = 176;    // 8
inline constexpr int kStone = 184;    // 6
inline constexpr int kRoof = 190;     // 2
// Tour bands.
inline constexpr int kAzure = 192;    // 16: daylight blue to pale; 200 is a tour entry
inline constexpr int kShore = 208;    // 16: Image1's foreground
inline constexpr int kMagenta = 224;  // 16
inline constexpr int kLime = 240;     // 16
}

}
