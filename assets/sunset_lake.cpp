// Image1: a lake at sunset framed by pine silhouettes.
#include <cmath>

#include "assets/art.h"
#include "assets/palette_design.h"
#include "assets/pictures.h"

namespace kestova::assets {

namespace {

// As indices into ramps(), these must stay in step with the assignments there, with kMaterials
// last as the size.
enum Material { kSky, kSunDisc, kFar, kNear, kWoodsM, kFieldsM, kRipple, kShoreM, kSilhouette, kRim, kMaterials };

std::vector<Ramp> ramps()
{
    using namespace entry;
    std::vector<Ramp> r(kMaterials);
    // Sky and sun keep entries of their own because a recolouring works on indices alone: another
    // material sharing these would change along with them.
    r[kSky] = Entries(kSunset, 16);
    r[kSunDisc] = { static_cast<std::uint8_t>(kSun) };
    r[kFar] = Entries(kFarPeaks, 8);
    r[kNear] = Entries(kNearPeaks, 8);
    r[kWoodsM] = Entries(kForest, 8);
    r[kFieldsM] = Entries(kMeadow, 7);
    r[kRipple] = Entries(kDeepWater, 8);
    r[kShoreM] = Entries(kShore, 16);
    r[kSilhouette] = { static_cast<std::uint8_t>(kBlack) };
    r[kRim] = Entries(kReedRim, 4);
    return r;
}

constexpr double kHorizon = 124; // the far shore meets the water
constexpr Vec2 kSunCentre { 214, 77 };
constexpr double kSunRadius = 15;

double frac(double v) { return v - std::floor(v); }


double farRidge(double x)
{
    // Lower where the sun sets, so that it rests on the crest.
    double const dip = 1.0 - SmoothStep(0, 60, std::fabs(x - kSunCentre.x));
    // Rows count downwards, so adding 12 * dip lowers the crest, by the full 12 rows at the sun's
    // column and by nothing from 60 columns away.
    return 102 - 30 * RidgeNoise(x / 70.0 + 3.0, 11) + 12 * dip;
}

double nearRidge(double x)
{
    double const left = 1.0 - SmoothStep(40, 175, x);
    double const right = SmoothStep(255, 335, x);
    // Between columns 175 and 255 both parts are 0, so the ridge lies flat at row 122 and leaves
    // the sun in view. The right part would peak only at column 335, beyond the picture's edge.
    double const height = 38 * left + 22 * right;
    return kHorizon - 2 - height * (0.55 + 0.45 * RidgeNoise(x / 45.0 + 9.0, 23));
}

// Small pines on the far shore: their tops.
double treeline(double x)
{
    double const cell = std::floor(x / 4.0);
    double const u = frac(x / 4.0);
    // The shift leaves 24 bits, and dividing by 2^24 gives 0 up to just under 1, so a pine is 2 to
    // 7 rows high. Each 4-column cell holds one triangle: full height at u 0.5, half at 0.25, none
    // at the border.
    double const h = 2 + 5 * ((Hash(static_cast<std::int32_t>(cell), 0, 5) >> 8) / 16777216.0);
    return kHorizon - 1 - h * (1.0 - std::fabs(2.0 * u - 1.0)) - 1.5 * ValueNoise(x / 9.0, 0, 6);
}

double skyShade(double x, double y)
{
    double const t = Clamp(y / 100.0, 0, 1);
    double shade = 1.25 * t - 0.25 * t * t;
    double const d = Length(Vec2 { x, y } - kSunCentre) / 48.0;
    // The glow adds 0.3 at the sun's centre and half of that 48 pixels away.
    shade += 0.3 / (1.0 + d * d);
    // Long thin clouds, dark against the glow and lit from below near the sun.
    double const streak = FractalNoise(x / 80.0, y / 6.0, 41, 3);
    double const band = SmoothStep(20, 40, y) * (1.0 - SmoothStep(85, 105, y));
    double const cloud = SmoothStep(0.52, 0.68, streak) * band;
    double const lit = 1.0 - SmoothStep(30, 120, std::fabs(x - kSunCentre.x));
    // A full cloud adds 0.04 near the sun's column and takes away 0.16 far from it.
    shade += cloud * (0.2 * lit - 0.16);
    return shade;
}

// Mountain shading: faces turned to the sun (on the right) are lit; mist gathers low.
double peakShade(double x, double y, double ridge, double (*ridgeAt)(double), double mist)
{
    // The ridge comes in as a function so that its slope can be measured over three columns. A
    // positive slope means that the crest falls to the right, which is the side facing the sun.
    double const slope = (ridgeAt(x + 1.5) - ridgeAt(x - 1.5)) / 3.0;
    double const below = y - ridge;
    double const face = Clamp(slope * 1.2, -1, 1) * (1.0 - SmoothStep(0, 26, below));
    double const gully = FractalNoise((x - y * 0.8) / 7.0, y / 6.0, 77, 3) - 0.5;
    double const low = SmoothStep(ridge + 4, kHorizon, y);
    double const rim = 1.0 - SmoothStep(0, 1.6, below);
    return 0.3 + 0.3 * face + 0.2 * gully + mist * low + 0.25 * rim * (face > 0 ? 1 : 0.3);
}

Sample above(double x, double y)
{
    // Layers run from near to far, so both ridges can cover the sun. The treeline has no lower
    // limit and claims any row beneath it, so callers must pass rows above the horizon.
    if (y >= treeline(x))
        return { kWoodsM, 0.15 + 0.4 * ValueNoise(x / 3.0, y / 2.0, 8) + 0.2 * SmoothStep(kHorizon - 6, kHorizon, y) };
    double const near = nearRidge(x);
    if (y >= near)
        return { kNear, peakShade(x, y, near, nearRidge, 0.15) };
    double const far = farRidge(x);
    if (y >= far)
        return { kFar, peakShade(x, y, far, farRidge, 0.3) };
    if (Length(Vec2 { x, y } - kSunCentre) < kSunRadius)
        return { kSunDisc, 1 };
    return { kSky, skyShade(x, y) };
}

Sample lake(double x, double y)
{
    double const depth = y - kHorizon; // 0 at the far shore
    // This stretches the noise towards the viewer: at depth 50 it is 4, so a wobble 10 columns
    // long at the far shore is 40 long there.
    double const perspective = 1.0 + depth * 0.06;
    // Ripples: horizontal streaks that widen and part as they come closer.
    double const wobble = (ValueNoise(x / (10.0 * perspective), y * 0.8, 91) - 0.5) * (1.0 + depth * 0.12);
    double const ripple = ValueNoise(x / (18.0 * perspective), y / (0.9 + depth * 0.03), 92);

    // The sun's glitter path, from the horizon towards the viewer.
    double const halfWidth = 5 + depth * 0.55;
    double const glitter = ValueNoise(x / 7.0, y * 1.3, 93);
    double const across = std::fabs(x - kSunCentre.x + wobble * 2) / halfWidth;
    // The threshold rises from 0.5 in the middle of the path to 0.9 at its edge, so the sparkles
    // thin out sideways.
    if (across < 1.0 && glitter > 0.5 + 0.4 * across * across)
        return { kSunDisc, 1 };
    if (ripple > 0.74)
        return { kRipple, 0.25 + 0.5 * SmoothStep(0.74, 0.95, ripple) - 0.2 * SmoothStep(20, 50, depth) };

    // The lake mirrors the scene by asking above() for a row over the horizon, squeezed by 1.6:
    // depth 20 reads row 91.5. The extra 0.5 keeps the row above the horizon even at depth 0.
    Sample s = above(x + wobble * 2.5, kHorizon - depth * 1.6 - 0.5);
    switch (s.material) {
    case kSky:
        s.shade = s.shade * 0.9 - 0.04;
        break;
    case kSunDisc:
        // The mirrored disc becomes bright sky, which leaves the sun's own entry in the water to
        // the glitter.
        s = { kSky, 0.98 };
        break;
    default:
        s.shade = s.shade * 0.7 - 0.05;
        break;
    }
    return s;
}

double shoreLine(double x)
{
    // Before the noise, the bank's edge is at row 162 on the left, 180 in the middle and 170 on
    // the right.
    double const rise = 18 * (1.0 - SmoothStep(0, 110, x)) + 10 * SmoothStep(250, 320, x);
    return 180 - rise + 8 * (FractalNoise(x / 40.0, 0, 51, 3) - 0.5);
}

// A pine in silhouette: trunk foot at (cx, base), tip at row top.
bool pine(double x, double y, double cx, double top, double base, double width, std::uint32_t seed)
{
    if (y < top || y > base)
        return false;
    // The base must lie below the top, or this divides by zero; scene() takes it from the shore
    // line, well below the tops in kPines.
    double const t = (y - top) / (base - top);
    if (std::fabs(x - cx) < 0.6 + 1.6 * t)
        return true;
    // The crown ends at 85 percent of the height, and below that only the trunk is drawn.
    double const crown = Clamp((y - top) / ((base - top) * 0.85), 0, 1);
    if (crown >= 1)
        return false;
    // Each tier widens downwards and then snaps back, like a saw's teeth. The divisor grows with
    // the crown, so lower tiers are taller.
    double const tier = frac((y - top) / (4.0 + 6.0 * crown));
    // The two sides read different noise rows, so the outline is not symmetrical.
    double const ragged = ValueNoise(y / 2.0, x > cx ? 1 : 2, seed);
    double const half = width * crown * (0.55 + 0.45 * tier) * (0.8 + 0.4 * ragged) + 0.8;
    return std::fabs(x - cx) < half;
}

struct Pine {
    double cx, top, width;
};
constexpr Pine kPines[] = {
    { 24, 22, 20 }, { 52, 58, 14 }, { 6, 50, 13 }, { 74, 104, 9 }, { 301, 86, 13 }, { 284, 116, 9 }, { 316, 60, 15 },
};

bool reed(double x, double y, double shore)
{
    for (int i = 0; i < 60; ++i) {
        // Hashing only the reed's number gives the same 60 reeds at each pixel without storing
        // them. Roots fall on columns 84 to 283.
        std::uint32_t const h = Hash(i, 0, 61);
        double const bx = 84 + (h % 200);
        // This skips distant reeds early and cuts nothing off: a tip leans at most 3.6 columns and
        // the stem is under 1 to either side.
        if (std::fabs(x - bx) > 12)
            continue;
        double const height = 6 + ((h >> 8) % 16);
        double const lean = (static_cast<double>((h >> 16) % 9) - 4.0) * 0.9;
        double const foot = shoreLine(bx) + 2;
        double const t = (foot - y) / height; // 0 at the foot, 1 at the tip
        if (t < 0 || t > 1)
            continue;
        // Squaring t keeps the stem upright at the foot and bends it towards the tip.
        double const centre = bx + lean * t * t;
        if (std::fabs(x - centre) < 0.7 * (1.0 - t) + 0.25)
            return true;
    }
    (void)shore;
    return false;
}

Sample scene(double x, double y)
{
    // The bank must be tested before the water, since its rows also lie below the horizon. Pines
    // and reeds come first because they stand in front of both.
    double const shore = shoreLine(x);
    for (auto const& p : kPines) {
        double const base = shoreLine(p.cx) + 6;
        if (pine(x, y, p.cx, p.top, base, p.width, static_cast<std::uint32_t>(p.cx)))
            return { kSilhouette, 0 };
    }
    if (reed(x, y, shore))
        return { kSilhouette, 0 };
    if (y >= shore) {
        double const below = y - shore;
        double const lit = 1.0 - SmoothStep(0, 2.5, below);
        double const grass = FractalNoise(x / 3.0, y / 9.0, 71, 2);
        // The noise varies the depth at which the bank turns black, so grass and shadow meet in an
        // uneven line.
        if (below > 16 + 6 * grass)
            return { kSilhouette, 0 };
        double const towardSun = 1.0 - SmoothStep(40, 160, std::fabs(x - kSunCentre.x));
        return { kShoreM, 0.45 - 0.45 * SmoothStep(0, 16, below) + 0.3 * (grass - 0.5) + 0.5 * lit * towardSun };
    }
    if (y >= kHorizon)
        return lake(x, y);
    return above(x, y);
}

}

Block SunsetLake()
{
    return MakeBlock(320, 200, Render(320, 200, scene, ramps()));
}

}
