/*
 * Turns a scene function into palette bytes: callers build the scene from signed distances and
 * noise, and Render samples it. Noise runs from Hash through lattice to ValueNoise, which
 * FractalNoise and RidgeNoise layer. Render uses Bayer twice, once to pick a material and once to
 * pick a ramp entry, and MakeBlock then puts the size in front of the pixels. No state is kept
 * between calls, so equal arguments and an equal scene give equal bytes.
 */
#include "assets/art.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestova::assets {

double Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
Vec2 Lerp(Vec2 a, Vec2 b, double t) { return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t }; }
Vec2 Rotate(Vec2 a, double cosine, double sine) { return { a.x * cosine - a.y * sine, a.x * sine + a.y * cosine }; }

double Clamp(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }
double Mix(double a, double b, double t) { return a + (b - a) * t; }

// The edges must differ, since their difference is the divisor. A quarter of the way up gives
// 0.0625 * 2.5 = 0.15625.
double SmoothStep(double edge0, double edge1, double v)
{
    double const t = Clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double CircleDistance(Vec2 p, Vec2 centre, double radius) { return Length(p - centre) - radius; }

double EllipseDistance(Vec2 p, Vec2 centre, double rx, double ry)
{
    // The scaled distance, corrected by the gradient length: exact on the edge, good near it.
    double const dx = (p.x - centre.x) / rx, dy = (p.y - centre.y) / ry;
    double const k0 = std::sqrt(dx * dx + dy * dy);
    double const gx = dx / rx, gy = dy / ry;
    double const k1 = std::sqrt(gx * gx + gy * gy);
    // The gradient vanishes only at the centre, where the division below would be 0 / 0; the
    // nearest edge is the shorter radius away.
    if (k1 == 0)
        return -std::min(rx, ry);
    return k0 * (k0 - 1.0) / k1;
}

double TubeDistance(Vec2 p, Vec2 a, Vec2 b, double ra, double rb, double* along, Vec2* axis)
{
    Vec2 const ab = b - a;
    double const l2 = Dot(ab, ab);
    // A tube whose ends coincide has no direction, so t stays 0 and the shape is a circle of
    // radius ra.
    double const t = l2 > 0 ? Clamp(Dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
    Vec2 const c = Lerp(a, b, t);
    if (along)
        *along = t;
    if (axis)
        *axis = c;
    return Length(p - c) - Mix(ra, rb, t);
}

double PolygonDistance(Vec2 p, std::vector<Vec2> const& points)
{
    double best = 1e30;
    bool inside = false;
    std::size_t const n = points.size();
    // Starting j at the last point closes the outline. An empty list skips the loop and returns
    // 1e30, far outside.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 const a = points[j], b = points[i];
        best = std::min(best, TubeDistance(p, a, b, 0, 0));
        // Even-odd test: a ray towards larger x flips `inside` at each edge it crosses. Comparing
        // with > on both ends counts a shared vertex once and skips level edges, so a.y - b.y is
        // never 0 in the division.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates hash reproducibly. Changing
    // a constant or a shift changes all the noise, and with it the pictures.
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

namespace {

// Dropping 8 bits leaves 24, and 16777216 is 2^24, so the result is exact and stays below 1.
double lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) { return (Hash(x, y, seed) >> 8) / 16777216.0; }

}

double ValueNoise(double x, double y, std::uint32_t seed)
{
    // Floor, not a plain cast, keeps cells even across zero: -0.5 lies in cell -1 at fraction 0.5,
    // where a cast would give cell 0.
    double const fx = std::floor(x), fy = std::floor(y);
    auto const ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    double const tx = SmoothStep(0, 1, x - fx), ty = SmoothStep(0, 1, y - fy);
    double const top = Mix(lattice(ix, iy, seed), lattice(ix + 1, iy, seed), tx);
    double const bottom = Mix(lattice(ix, iy + 1, seed), lattice(ix + 1, iy + 1, seed), tx);
    return Mix(top, bottom, ty);
}

double FractalNoise(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
        total += weight;
        weight *= 0.5;
        // The shifts keep the layers' lattice points from lining up at the origin.
        x = x * 2.0 + 17.0;
        y = y * 2.0 + 31.0;
    }
    // Dividing by the weights restores 0..1: three octaves weigh 1 + 0.5 + 0.25 = 1.75. At least
    // one octave is needed, or this is 0 / 0.
    return sum / total;
}

double Bayer(int x, int y)
{
    static constexpr std::array<int, 64> matrix = [] {
        std::array<int, 64> m {};
        for (int yy = 0; yy < 8; ++yy)
            for (int xx = 0; xx < 8; ++xx) {
                // M8 = 16 D(bit 0) + 4 D(bit 1) + D(bit 2), with D = [[0, 2], [3, 1]].
                int v = 0;
                for (int bit = 0; bit < 3; ++bit) {
                    int const bx = (xx >> bit) & 1, by = (yy >> bit) & 1;
                    int const d = by ? (bx ? 1 : 3) : (bx ? 2 : 0);
                    // The lowest coordinate bit ends up with the largest weight, which sets
                    // neighbours far apart: (1, 0) gives 2, 8, then 32, so its threshold is 32.5 /
                    // 64.
                    v = v * 4 + d;
                }
                m[static_cast<std::size_t>(yy * 8 + xx)] = v;
            }
        return m;
    }();
    return (matrix[static_cast<std::size_t>((y & 7) * 8 + (x & 7))] + 0.5) / 64.0;
}

// Needs a supersample of at least 1, and a non-empty ramp for every material the scene returns
// other than kNone.
std::vector<std::uint8_t> Render(int width, int height, Scene const& scene, std::vector<Ramp> const& ramps, RenderOptions options)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    int const s = options.supersample;
    double const samples = s * s;
    struct Hit {
        int material;
        int count;
        double shade;
    };
    std::vector<Hit> hits;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            hits.clear();
            for (int sy = 0; sy < s; ++sy)
                for (int sx = 0; sx < s; ++sx) {
                    // Samples sit at the centres of the sub-cells: with s = 4, at 0.125, 0.375,
                    // 0.625 and 0.875.
                    Sample const sample = scene(px + (sx + 0.5) / s, py + (sy + 0.5) / s);
                    auto it = std::find_if(hits.begin(), hits.end(), [&](Hit const& h) { return h.material == sample.material; });
                    if (it == hits.end())
                        hits.push_back({ sample.material, 1, sample.shade });
                    else {
                        ++it->count;
                        it->shade += sample.shade;
                    }
                }
            // Most covered first; equal coverage keeps the order of first appearance.
            std::stable_sort(hits.begin(), hits.end(), [](Hit const& a, Hit const& b) { return a.count > b.count; });
            Hit const* chosen = &hits.front();
            if (options.dither_edges) {
                // The offset reads another matrix cell than the shade dither below, so the two
                // choices do not move in step.
                double const threshold = Bayer(px + 3, py + 5);
                double cumulative = 0;
                for (auto const& h : hits) {
                    cumulative += h.count / samples;
                    chosen = &h;
                    // With 12 of 16 samples on one material, 0.75 exceeds 48 of the 64 thresholds,
                    // so a quarter of such pixels show the other. No threshold reaches 1, so the
                    // last hit is the limit.
                    if (cumulative > threshold)
                        break;
                }
            }
            if (chosen->material == kNone)
                continue;
            Ramp const& ramp = ramps[static_cast<std::size_t>(chosen->material)];
            double const shade = Clamp(chosen->shade / chosen->count, 0.0, 1.0);
            int const last = static_cast<int>(ramp.size()) - 1;
            // Shade 0.5 on 8 entries gives 3.5 plus the threshold: half the matrix cells round
            // down to entry 3, half reach 4.
            int step = static_cast<int>(std::floor(shade * last + Bayer(px, py)));
            step = std::clamp(step, 0, last);
            pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)] = ramp[static_cast<std::size_t>(step)];
        }
    return pixels;
}

std::vector<std::uint8_t> MakeBlock(int width, int height, std::vector<std::uint8_t> const& pixels)
{
    // Both values must fit 16 bits, so width may be at most 8191. A width of 72 gives 576, stored
    // as 0x40, 0x02.
    auto const w8 = static_cast<std::uint32_t>(width) * 8u, h = static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> block(4 + pixels.size());
    block[0] = static_cast<std::uint8_t>(w8 & 0xFF);
    block[1] = static_cast<std::uint8_t>(w8 >> 8);
    block[2] = static_cast<std::uint8_t>(h & 0xFF);
    block[3] = static_cast<std::uint8_t>(h >> 8);
    std::copy(pixels.begin(), pixels.end(), block.begin() + 4);
    return block;
}

double RidgeNoise(double x, std::uint32_t seed)
{
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < 4; ++i) {
        double const n = ValueNoise(x, 0.5, seed + static_cast<std::uint32_t>(i) * 7u);
        // Folding the noise at 0.5 makes the crests: n = 0.5 gives 1, n = 0.25 gives 0.5, and 0
        // gives 0.
        sum += (1.0 - std::fabs(2.0 * n - 1.0)) * weight;
        total += weight;
        weight *= 0.5;
        x *= 2.0;
    }
    return sum / total;
}

}
