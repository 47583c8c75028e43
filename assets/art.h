// Shared tools of the data-file generator: vectors, distance shapes, value noise, and a renderer
// that turns a sampled scene into colour indices through ramps of palette entries.
//
// Everything is deterministic: integer hashing, and doubles with + - * / and sqrt only (no libm
// transcendental calls), so the bytes are the same on every x86-64 build.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kestova::assets {

struct Vec2 {
    double x = 0;
    double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return { a.x + b.x, a.y + b.y }; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return { a.x - b.x, a.y - b.y }; }
inline Vec2 operator*(Vec2 a, double s) { return { a.x * s, a.y * s }; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double Length(Vec2 a);
Vec2 Lerp(Vec2 a, Vec2 b, double t);
// Rotates by the angle whose cosine and sine are given (y grows downward, so positive turns
// clockwise on the screen).
Vec2 Rotate(Vec2 a, double cosine, double sine);

double Clamp(double v, double low, double high);
double Mix(double a, double b, double t);
// 0 below `edge0`, 1 above `edge1`, a smooth cubic between.
double SmoothStep(double edge0, double edge1, double v);

// Signed distances in pixels: negative inside.
double CircleDistance(Vec2 p, Vec2 centre, double radius);
double EllipseDistance(Vec2 p, Vec2 centre, double rx, double ry); // approximate near the edge
// A tube from a (radius ra) to b (radius rb); `along` receives the 0..1 position of the nearest
// axis point, `axis` the nearest axis point itself.
double TubeDistance(Vec2 p, Vec2 a, Vec2 b, double ra, double rb, double* along = nullptr, Vec2* axis = nullptr);
double PolygonDistance(Vec2 p, std::vector<Vec2> const& points);

// Value noise in 0..1 on an integer lattice, smoothly interpolated; `seed` picks the field.
double ValueNoise(double x, double y, std::uint32_t seed);
// Sum of `octaves` layers of value noise, each twice as fine and half as strong; 0..1.
// Sharp-crested noise along a line, for mountain skylines: 0..1.
double RidgeNoise(double x, std::uint32_t seed);
double FractalNoise(double x, double y, std::uint32_t seed, int octaves);
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Ordered-dither threshold of pixel (x, y) from an 8 x 8 Bayer matrix, in (0, 1).
double Bayer(int x, int y);

// What a scene holds at one point: a material (an index into the ramp table; kNone for
// nothing, which renders as colour 0) and a shade from 0 (darkest) to 1 (lightest).
struct Sample {
    int material = -1;
    double shade = 0;
};
inline constexpr int kNone = -1;

using Ramp = std::vector<std::uint8_t>; // palette entries, darkest first
using Scene = std::function<Sample(double x, double y)>;

struct RenderOptions {
    int supersample = 4;      // samples per pixel along each axis
    bool dither_edges = true; // coverage chooses the material by ordered dither, else by majority
};

// Renders `width` x `height` pixels, row-major. Each pixel takes one material, chosen from the
// ones its samples hit, and an entry of that material's ramp chosen by ordered dither of the
// mean shade of those samples.
std::vector<std::uint8_t> Render(int width, int height, Scene const& scene, std::vector<Ramp> const& ramps, RenderOptions options = {});

// An image block: width x 8 and height as little-endian words, then the pixels.
std::vector<std::uint8_t> MakeBlock(int width, int height, std::vector<std::uint8_t> const& pixels);

}
