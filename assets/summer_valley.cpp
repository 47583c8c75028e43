// Image6: a summer valley under cumulus clouds, a castle on a far hill, and in the middle a rock
// spire whose flat top is where the dragon lands.
#include <cmath>

#include "assets/art.h"
#include "assets/palette_design.h"
#include "assets/pictures.h"

namespace kestova::assets {

namespace {

// These values index the vector built by ramps(), so kMaterials must stay last: it is the vector's
// size.
enum Material { kSkyM, kCloudM, kHillsM, kGrassM, kRockM, kWoodsM, kStoneM, kRoofM, kMaterials };

std::vector<Ramp> ramps()
{
    using namespace entry;
    std::vector<Ramp> r(kMaterials);
    r[kSkyM] = Entries(kDaySky, 16);
    r[kCloudM] = Entries(kCloud, 8);
    r[kHillsM] = Entries(kBlueHills, 8);
    r[kGrassM] = Entries(kGrass, 8);
    r[kRockM] = Entries(kRock, 8);
    r[kWoodsM] = Entries(kWoods, 8);
    r[kStoneM] = Entries(kStone, 6);
    r[kRoofM] = Entries(kRoof, 2);
    return r;
}

// The landed dragon stands on this row (Image2 put at row 40).
double const kLedge = 40 + RestingDragonFeetRow();
constexpr double kSpireLeft = 120, kSpireRight = 176;

// Using floor keeps the result in 0 to 1 for negative input too: -0.25 gives 0.75.
double frac(double v) { return v - std::floor(v); }

double cloudDensity(double x, double y)
{
    // Two heaps of cumulus, flat below, billowing above.
    auto heap = [](double x0, double y0, double rx, double ry, double px, double py) {
        // The value is 1 at the heap's centre, 0 on its ellipse and negative outside. The factor
        // 2.5 below the centre pulls the lower edge in: with ry 22 it lies about 14 rows down
        // instead of 22.
        double const dx = (px - x0) / rx, dy = (py - y0) / ry;
        double const flat = py > y0 ? 2.5 : 1.0;
        return 1.0 - (dx * dx + dy * dy * flat);
    };
    double const body = std::max({ heap(70, 52, 62, 22, x, y), heap(250, 36, 52, 18, x, y), heap(180, 78, 34, 10, x, y) });
    return body + 1.3 * (FractalNoise(x / 16.0, y / 12.0, 401, 4) - 0.5);
}

Sample sky(double x, double y)
{
    double const density = cloudDensity(x, y);
    if (density > 0.05) {
        // Lit from above: brighter where the cloud thins towards the top.
        double const above = cloudDensity(x - 1.5, y - 4);
        // The second sample lies 4 rows up and 1.5 columns left. A density of 0.4 against 0.2
        // there adds 0.32, while a denser sample above darkens the underside.
        return { kCloudM, 0.45 + 1.6 * (density - above) + 0.35 * SmoothStep(0.05, 0.5, density) - 0.2 * SmoothStep(40, 90, y) };
    }
    double const t = Clamp(y / 130.0, 0, 1);
    return { kSkyM, t * (1.15 - 0.15 * t) };
}


double farRidge(double x) { return 126 - 42 * RidgeNoise(x / 55.0 + 2.0, 411); }
double castleHill(double x)
{
    // The fourth power makes a plateau for the castle: row 112 at column 262, still about 113 at
    // column 285, but 120 at column 308.
    double const d = (x - 262) / 46.0;
    return 128 - 16 / (1 + d * d * d * d);
}
double nearHills(double x) { return 150 - 16 * FractalNoise(x / 80.0, 7.5, 421, 3) + 6 * ValueNoise(x / 25.0, 0, 422); }

Sample castle(double x, double y)
{
    // Keep, two towers and a curtain wall on the hill top.
    struct Box {
        double x0, x1, top;
        bool roof;
    };
    // The first box that covers a point wins, so the keep hides the lower part of the towers it
    // overlaps.
    constexpr Box parts[] = { { 246, 282, 108, false }, { 252, 264, 96, true }, { 240, 247, 101, true }, { 279, 286, 103, true } };
    for (auto const& b : parts) {
        double const cx = (b.x0 + b.x1) / 2, half = (b.x1 - b.x0) / 2;
        // The roof is a triangle 9 rows high. Its half width grows from 0 at the tip to one pixel
        // more than the tower's at the eaves.
        if (b.roof && y < b.top && y > b.top - 9 && std::fabs(x - cx) < (half + 1) * (y - (b.top - 9)) / 9)
            return { kRoofM, x < cx ? 1.0 : 0.0 };
        // Walls reach 2 rows into the hill so that no gap shows along its curve; scene() asks for
        // the castle before the hill.
        if (x >= b.x0 && x < b.x1 && y >= b.top && y < castleHill(x) + 2) {
            bool const crenel = !b.roof && y < b.top + 2 && frac((x - b.x0) / 4) < 0.5;
            // A gap between battlements moves on to the next box rather than giving up, so a tower
            // behind can show through it.
            if (crenel)
                continue;
            bool const window = frac((x - b.x0) / 5) > 0.55 && frac((x - b.x0) / 5) < 0.8 && frac((y - b.top) / 6) > 0.4 && frac((y - b.top) / 6) < 0.75;
            double const lit = x < cx ? 0.8 : 0.45;
            return { kStoneM, window ? 0.0 : lit - 0.2 * SmoothStep(b.top, b.top + 25, y) };
        }
    }
    return { kNone, 0 };
}

Sample spire(double x, double y)
{
    if (y < kLedge - 1)
        return { kNone, 0 };
    double const t = (y - kLedge) / (200 - kLedge);
    double const wobble = 9 * (FractalNoise(y / 14.0, 1.5, 431, 4) - 0.5);
    // Squaring t keeps the sides steep near the top and flares them at the foot, to columns 94 and
    // 198 before the wobble. The wobble has opposite signs on the two sides, so it narrows or
    // widens the spire evenly.
    double const left = kSpireLeft - 26 * t * t + wobble, right = kSpireRight + 22 * t * t - wobble;
    // The top: a rounded ledge with a grass fringe.
    double const lip = y - kLedge + 1;
    double const edge = std::min(x - left, right - x);
    // This bevels the corners: 3 pixels are cut at lip 0, 2 at lip 1 and none from lip 3 on.
    if (edge < 0 || (lip < 3 && edge < 3 - lip))
        return { kNone, 0 };
    double const across = (x - left) / (right - left);
    if (lip < 2.5 + 2 * ValueNoise(x / 2.0, 0, 432) && y < kLedge + 3)
        return { kGrassM, 0.9 - 0.25 * lip };
    // Lit from the left; ledges of strata and vertical cracks.
    double const strata = frac((y + 14 * ValueNoise(x / 18.0, y / 40.0, 433)) / 12.0);
    double const crack = ValueNoise(x / 2.0, y / 16.0, 434);
    // Across the spire the shade falls from 0.9 to 0.2. Strata repeat every 12 rows, with a dark
    // line in the first tenth and a light one in the last fifth: halfway across, 0.55 drops to
    // 0.27 on the dark line.
    double shade = 0.9 - 0.7 * across + (strata < 0.1 ? -0.28 : 0.0) + (strata > 0.8 ? 0.12 : 0.0);
    shade -= crack > 0.86 ? 0.3 : 0.0;
    shade += 0.2 * (FractalNoise(x / 4.0, y / 4.0, 435, 2) - 0.5);
    return { kRockM, shade };
}

Sample scene(double x, double y)
{
    // Layers are tried from front to back and the first hit is returned, so the order of these
    // tests is the order of depth. Moving one changes what hides what.
    Sample const rock = spire(x, y);
    if (rock.material != kNone)
        return rock;
    double const near = nearHills(x);
    if (y >= near) {
        double const depth = y - near;
        double const woods = FractalNoise(x / 30.0, y / 12.0, 441, 3);
        if (woods > 0.56 && depth > 2) {
            // Round crowns in staggered rows, each nudged a little, lit from the upper left.
            double const row = std::floor(y / 5.0);
            // The half-column shift per row must match the one in u below, or crowns would be cut
            // at the cell borders. At (10, 7) the row is 1 and the sum 2.17, so the column is 2
            // and u starts from -0.33.
            double const column = std::floor(x / 6.0 + row * 0.5);
            // Hashing the cell rather than the pixel gives a whole crown one nudge and one tone.
            // The lowest two bytes move it by up to 0.15 of a cell, and the third sets the tone.
            std::uint32_t const h = Hash(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row), 443);
            double const jx = ((h & 255) / 255.0 - 0.5) * 0.3, jy = (((h >> 8) & 255) / 255.0 - 0.5) * 0.3;
            double const u = frac(x / 6.0 + row * 0.5) - 0.5 - jx, v = frac(y / 5.0) - 0.4 - jy;
            double const light = Clamp(0.6 - 1.1 * u - 1.1 * v, 0, 1);
            double const tone = ((h >> 16) & 255) / 255.0 * 0.2;
            return { kWoodsM, 0.1 + tone + 0.7 * light * Clamp(1.0 - 2.2 * (u * u + v * v), 0, 1) - 0.25 * SmoothStep(170, 200, y) };
        }
        double const slope = nearHills(x + 2) - nearHills(x - 2);
        return { kGrassM, 0.7 - 0.05 * slope - 0.3 * SmoothStep(near, 200, y) + 0.25 * (FractalNoise(x / 5.0, y / 3.0, 443, 2) - 0.5) };
    }
    Sample const keep = castle(x, y);
    if (keep.material != kNone)
        return keep;
    double const hill = castleHill(x);
    if (y >= hill)
        return { kGrassM, 0.55 - 0.3 * SmoothStep(hill, hill + 25, y) + 0.3 * (FractalNoise(x / 6.0, y / 4.0, 451, 2) - 0.5) };
    double const far = farRidge(x);
    if (y >= far) {
        double const slope = farRidge(x + 1.5) - farRidge(x - 1.5);
        // Rows count downwards, so far < 100 picks the higher crests, and the noise makes the
        // snow's lower edge uneven.
        bool const snow = y < far + 2 + 5 * ValueNoise(x / 4.0, 0, 462) && far < 100;
        if (snow)
            return { kCloudM, 0.8 + 0.1 * slope };
        return { kHillsM, 0.5 + 0.12 * slope + 0.4 * SmoothStep(far, 135, y) + 0.15 * (FractalNoise((x + y * 0.7) / 7.0, y / 6.0, 461, 2) - 0.5) };
    }
    return sky(x, y);
}

}

Block SummerValley()
{
    // WritePreviews() reads this block as a full screen, so the size must stay 320 x 200.
    return MakeBlock(320, 200, Render(320, 200, scene, ramps()));
}

}
