// Images 2 to 5: a small red dragon facing left, built from tubes and polygons. Each layer
// (far wing, body, near legs, near wing) is outlined on its own, so that a layer in front reads
// against the one behind; the tubes are shaded as round limbs lit from the upper left.
#include <algorithm>
#include <cmath>
#include <functional>

#include "assets/art.h"
#include "assets/palette_design.h"
#include "assets/pictures.h"

namespace kestova::assets {

namespace {

enum Material { kOutlineM, kScalesM, kBellyM, kMembraneM, kHornM, kEyeM, kSpinesM, kMaterials };

std::vector<Ramp> ramps()
{
    using namespace entry;
    std::vector<Ramp> r(kMaterials);
    r[kOutlineM] = { static_cast<std::uint8_t>(kOutline) };
    r[kScalesM] = Entries(kScales, 8);
    r[kBellyM] = Entries(kBelly, 4);
    r[kMembraneM] = Entries(kMembrane, 6);
    r[kHornM] = Entries(kHorn, 2);
    r[kEyeM] = { static_cast<std::uint8_t>(kEye) };
    r[kSpinesM] = Entries(kSpines, 4);
    return r;
}

constexpr double kOutlineWidth = 0.95;

// Light from the upper left and the front, as a unit vector.
constexpr double kLx = -0.42, kLy = -0.76, kLz = 0.5;

// A round limb seen from the side: its shade from the normal at the point.
double tubeShade(Vec2 p, Vec2 axis, double radius)
{
    Vec2 const v = (p - axis) * (1.0 / radius);
    double const r2 = Clamp(v.x * v.x + v.y * v.y, 0, 1);
    double const nz = std::sqrt(1.0 - r2);
    double const diffuse = Clamp(v.x * kLx + v.y * kLy + nz * kLz, 0, 1);
    return 0.9 * diffuse - 0.02;
}

struct Hit {
    double distance; // signed, pixels
    int material;
    double shade;
};

// One part of a layer: its distance at a point, with the material and shade it shows there.
using Part = std::function<Hit(Vec2)>;

struct Tube {
    Vec2 a, b;
    double ra, rb;
};

// Scaly limb: a tube with belly plates along its underside when `belly` is set.
Part limb(Tube t, bool belly, double darken = 0)
{
    return [=](Vec2 p) {
        double along = 0;
        Vec2 axis;
        double const d = TubeDistance(p, t.a, t.b, t.ra, t.rb, &along, &axis);
        double const radius = Mix(t.ra, t.rb, along);
        double shade = tubeShade(p, axis, radius) - darken;
        double const grain = ValueNoise(p.x / 1.3, p.y / 1.3, 301) - 0.5;
        // Belly plates: the lower third of the limb, banded across the axis.
        double const below = (p.y - axis.y) / radius;
        if (belly && below > 0.35) {
            Vec2 const dir = t.b - t.a;
            double const s = Dot(p - t.a, dir) / Length(dir);
            double const band = std::fabs(2.0 * (s / 2.6 - std::floor(s / 2.6)) - 1.0);
            return Hit { d, kBellyM, shade + 0.25 - 0.35 * (band > 0.75 ? 1 : 0) };
        }
        return Hit { d, kScalesM, shade + 0.16 * grain };
    };
}

Part horn(Vec2 a, Vec2 b, double ra, double rb)
{
    return [=](Vec2 p) {
        double along = 0;
        Vec2 axis;
        double const d = TubeDistance(p, a, b, ra, rb, &along, &axis);
        return Hit { d, kHornM, tubeShade(p, axis, Mix(ra, rb, along)) + 0.3 };
    };
}

Part plate(std::vector<Vec2> points, int material, double shade)
{
    return [=](Vec2 p) { return Hit { PolygonDistance(p, points), material, shade }; };
}

// A row of back spines: triangles standing on the line from a to b, pointing along `up`.
std::vector<Part> spines(Vec2 a, Vec2 b, int count, double height, Vec2 up)
{
    std::vector<Part> parts;
    for (int i = 0; i < count; ++i) {
        double const t0 = (i + 0.1) / count, t1 = (i + 0.9) / count;
        Vec2 const p0 = Lerp(a, b, t0), p1 = Lerp(a, b, t1);
        double const h = height * (1.0 - 0.5 * (i + 0.5) / count);
        Vec2 const tip = Lerp(p0, p1, 0.25) + up * h;
        parts.push_back(plate({ p0, tip, p1 }, kSpinesM, 0.6));
    }
    return parts;
}

struct Wing {
    Vec2 shoulder, elbow, wrist;
    std::vector<Vec2> tips; // finger tips, leading edge first
    Vec2 root;              // where the trailing edge meets the body
};

// A membrane with scalloped trailing edges between the fingers, and its bones.
std::vector<Part> wingParts(Wing const& w, double darken)
{
    std::vector<Vec2> outline { w.shoulder, w.elbow, w.wrist };
    Vec2 previous = w.tips.front();
    outline.push_back(previous);
    std::vector<Vec2> edge(w.tips.begin() + 1, w.tips.end());
    edge.push_back(w.root);
    for (Vec2 const next : edge) {
        Vec2 const middle = Lerp(previous, next, 0.5);
        outline.push_back(Lerp(middle, w.wrist, 0.22));
        outline.push_back(next);
        previous = next;
    }

    std::vector<Tube> bones { { w.shoulder, w.elbow, 1.7, 1.3 }, { w.elbow, w.wrist, 1.3, 1.0 } };
    for (Vec2 const tip : w.tips)
        bones.push_back({ w.wrist, tip, 0.9, 0.35 });

    std::vector<Part> parts;
    for (Tube const& b : bones)
        parts.push_back(limb(b, false, darken + 0.1));
    parts.push_back(horn(w.wrist, w.wrist + Vec2 { -2.2, -1.6 }, 0.8, 0.2));
    parts.push_back([outline, bones, darken](Vec2 p) {
        double nearest = 1e9;
        for (Tube const& b : bones)
            nearest = std::min(nearest, TubeDistance(p, b.a, b.b, 0, 0));
        double const veil = Clamp(nearest / 6.0, 0, 1);
        double const shade = 0.3 + 0.5 * veil - darken + 0.1 * (ValueNoise(p.x / 2.0, p.y / 2.0, 311) - 0.5);
        return Hit { PolygonDistance(p, outline) + 0.4, kMembraneM, shade };
    });
    return parts;
}

using Layer = std::vector<Part>;

// The layers in front-to-back order; the first layer whose outline or inside holds the point
// decides it.
Scene compose(std::vector<Layer> layers, std::vector<std::pair<Vec2, double>> eyes)
{
    return [layers = std::move(layers), eyes = std::move(eyes)](double x, double y) {
        Vec2 const p { x, y };
        for (auto const& [centre, radius] : eyes) {
            double const d = Length(p - centre);
            if (d < radius) {
                // A slit pupil in a yellow eye.
                bool const pupil = std::fabs(p.x - centre.x) < radius * 0.3;
                return Sample { pupil ? kOutlineM : kEyeM, 1 };
            }
        }
        for (Layer const& layer : layers) {
            Hit best { 1e9, kOutlineM, 0 };
            for (Part const& part : layer) {
                Hit const h = part(p);
                if (h.distance < best.distance)
                    best = h;
            }
            if (best.distance < 0) {
                if (best.distance > -kOutlineWidth)
                    return Sample { kOutlineM, 0 };
                return Sample { best.material, best.shade };
            }
        }
        return Sample { kNone, 0 };
    };
}

void append(Layer& to, std::vector<Part> const& parts) { to.insert(to.end(), parts.begin(), parts.end()); }

Wing offset(Wing w, Vec2 by)
{
    w.shoulder = w.shoulder + by;
    w.elbow = w.elbow + by;
    w.wrist = w.wrist + by;
    for (Vec2& t : w.tips)
        t = t + by;
    return w;
}

constexpr int kFlyWidth = 72, kFlyHeight = 58;

// Head, neck, body and tail in flight, stretched out level at row ~31.
Layer flyingBody()
{
    Layer body;
    body.push_back(limb({ { 10, 25 }, { 2.5, 28 }, 4.0, 2.5 }, false));   // snout
    body.push_back(limb({ { 9, 28 }, { 3.5, 30.5 }, 2.8, 1.5 }, false));  // jaw
    body.push_back(limb({ { 11, 24.5 }, { 12, 24.5 }, 5.0, 5.0 }, false)); // skull
    body.push_back(horn({ 13, 21 }, { 21, 16 }, 1.5, 0.3));
    body.push_back(horn({ 14, 22.5 }, { 21, 20.5 }, 1.2, 0.3));
    body.push_back(limb({ { 13, 26 }, { 20, 29.5 }, 3.6, 4.2 }, true));    // neck
    body.push_back(limb({ { 20, 29.5 }, { 27, 31 }, 4.2, 5.8 }, true));
    body.push_back(limb({ { 27, 31 }, { 42, 32 }, 6.8, 7.4 }, true));      // chest and belly
    body.push_back(limb({ { 42, 32 }, { 51, 32 }, 7.2, 5.4 }, true));
    body.push_back(limb({ { 51, 32 }, { 59, 34 }, 5.2, 3.6 }, true));      // tail
    body.push_back(limb({ { 59, 34 }, { 65, 36.5 }, 3.6, 2.3 }, false));
    body.push_back(limb({ { 65, 36.5 }, { 69, 37.5 }, 2.3, 1.2 }, false));
    body.push_back(plate({ { 66, 35.5 }, { 71.5, 33.5 }, { 71, 38 }, { 68, 41.5 } }, kSpinesM, 0.7)); // spade
    append(body, spines({ 18, 25 }, { 26, 24.5 }, 2, 2.6, { 0.2, -1 }));
    append(body, spines({ 28, 24 }, { 50, 25 }, 6, 3.4, { 0.3, -1 }));
    append(body, spines({ 52, 27 }, { 64, 32 }, 3, 2.6, { 0.4, -1 }));
    return body;
}

// Forelegs and hind legs tucked under the body in flight.
Layer flyingLegs()
{
    Layer legs;
    legs.push_back(limb({ { 30, 35 }, { 28, 41 }, 2.9, 1.9 }, false));
    legs.push_back(limb({ { 28, 41 }, { 24, 42.5 }, 1.9, 1.3 }, false));
    legs.push_back(horn({ 24, 42.5 }, { 21.5, 43.5 }, 0.9, 0.3));
    legs.push_back(limb({ { 45, 34 }, { 48, 40 }, 4.2, 2.6 }, false));
    legs.push_back(limb({ { 48, 40 }, { 45, 44 }, 2.3, 1.5 }, false));
    legs.push_back(horn({ 45, 44 }, { 42, 45 }, 1.0, 0.3));
    return legs;
}

Wing flyingWing(WingPose pose)
{
    switch (pose) {
    case WingPose::Up:
        return { { 30, 26 }, { 26, 14 }, { 33, 3 }, { { 49, 1.5 }, { 57, 8 }, { 59, 18 } }, { 47, 27 } };
    case WingPose::Level:
        return { { 30, 26 }, { 37, 17 }, { 47, 12.5 }, { { 64, 13 }, { 68, 20 }, { 62, 26.5 } }, { 47, 28 } };
    case WingPose::Down:
        return { { 30, 28 }, { 29, 38 }, { 35, 49 }, { { 42, 57 }, { 51, 52 }, { 55, 42 } }, { 47, 32 } };
    }
    return {};
}

}

Block FlyingDragon(WingPose pose)
{
    Wing const near = flyingWing(pose);
    Vec2 const behind = pose == WingPose::Down ? Vec2 { 5, 1 } : Vec2 { 5, -1.5 };
    Layer nearWing, farWing;
    append(nearWing, wingParts(near, 0));
    append(farWing, wingParts(offset(near, behind), 0.22));
    std::vector<Layer> layers { nearWing, flyingLegs(), flyingBody(), farWing };
    Scene const scene = compose(layers, { { { 9.5, 23.5 }, 1.5 } });
    RenderOptions options;
    options.dither_edges = false;
    return MakeBlock(kFlyWidth, kFlyHeight, Render(kFlyWidth, kFlyHeight, scene, ramps(), options));
}

namespace {

constexpr int kRestWidth = 58, kRestHeight = 48;

}

Block RestingDragon()
{
    Layer body;
    body.push_back(limb({ { 14, 8 }, { 6, 10.5 }, 3.8, 2.4 }, false));  // snout
    body.push_back(limb({ { 13, 11 }, { 7, 12.5 }, 2.6, 1.4 }, false)); // jaw
    body.push_back(limb({ { 15, 8 }, { 16, 8 }, 4.6, 4.6 }, false));    // skull
    body.push_back(horn({ 17, 5 }, { 24, 0.8 }, 1.4, 0.3));
    body.push_back(horn({ 18, 6.5 }, { 25, 5 }, 1.1, 0.3));
    body.push_back(limb({ { 17, 10 }, { 21, 16 }, 3.8, 4.6 }, true));   // neck
    body.push_back(limb({ { 21, 16 }, { 24, 23 }, 4.6, 6.4 }, true));
    body.push_back(limb({ { 25, 27 }, { 35, 35 }, 8.0, 9.0 }, true));   // body, sitting up
    body.push_back(limb({ { 38, 38 }, { 46, 44 }, 5.0, 3.4 }, false));  // tail along the ledge
    body.push_back(limb({ { 46, 44 }, { 52, 44 }, 3.4, 2.4 }, false));
    body.push_back(limb({ { 52, 44 }, { 55, 39 }, 2.4, 1.5 }, false));
    body.push_back(limb({ { 55, 39 }, { 54.5, 34 }, 1.5, 1.0 }, false));
    body.push_back(plate({ { 52.5, 34 }, { 54, 28.5 }, { 57, 32.5 }, { 56, 36 } }, kSpinesM, 0.7));
    append(body, spines({ 20, 10 }, { 26, 18 }, 2, 2.6, { 0.9, -0.4 }));

    Layer legs;
    legs.push_back(limb({ { 37, 36 }, { 38, 37 }, 7.6, 7.6 }, false)); // haunch
    legs.push_back(limb({ { 36, 42 }, { 29, 45.5 }, 2.6, 2.0 }, false)); // hind foot
    legs.push_back(horn({ 29, 45.5 }, { 26, 46.6 }, 1.0, 0.4));
    legs.push_back(limb({ { 22, 27 }, { 20, 37 }, 3.2, 2.5 }, false)); // foreleg
    legs.push_back(limb({ { 20, 37 }, { 19, 44.5 }, 2.5, 2.0 }, false));
    legs.push_back(limb({ { 19, 44.5 }, { 14.5, 45.8 }, 2.0, 1.5 }, false));
    legs.push_back(horn({ 14.5, 45.8 }, { 11.5, 46.6 }, 1.0, 0.4));

    Wing const folded { { 27, 21 }, { 31, 14 }, { 35, 7 }, { { 45, 22 }, { 47, 31 }, { 42, 37 } }, { 33, 33 } };
    Layer wing;
    append(wing, wingParts(folded, 0));
    Layer farArm;
    farArm.push_back(limb({ { 26, 28 }, { 24, 36 }, 2.6, 2.0 }, false, 0.25));
    farArm.push_back(limb({ { 24, 36 }, { 24, 44.8 }, 2.0, 1.8 }, false, 0.25));
    farArm.push_back(limb({ { 24, 44.8 }, { 20, 45.8 }, 1.8, 1.4 }, false, 0.25));

    std::vector<Layer> layers { wing, legs, body, farArm };
    Scene const scene = compose(layers, { { { 13.5, 7 }, 1.4 } });
    RenderOptions options;
    options.dither_edges = false;
    auto pixels = Render(kRestWidth, kRestHeight, scene, ramps(), options);
    // Cut the empty rows below the feet, so that the block's last row is the one they stand on.
    int height = kRestHeight;
    auto const row = [&](int y) { return pixels.begin() + y * kRestWidth; };
    while (height > 1 && std::all_of(row(height - 1), row(height), [](std::uint8_t p) { return p == 0; }))
        --height;
    pixels.resize(static_cast<std::size_t>(height * kRestWidth));
    return MakeBlock(kRestWidth, height, pixels);
}

int RestingDragonFeetRow()
{
    static int const height = [] {
        Block const b = RestingDragon();
        return b[2] | b[3] << 8;
    }();
    return height;
}

}
