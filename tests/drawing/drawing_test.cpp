// Drawing calls against pixel sets computed here another way, cut at all four edges and far
// outside, in a page with guard bytes on both sides.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>

#include "kestova/drawing/circles.h"
#include "kestova/drawing/colors.h"
#include "kestova/drawing/lines.h"
#include "kestova/drawing/pixels.h"
#include "kestova/drawing/rectangles.h"
#include "kestova/platform/vga_default_palette.h"

namespace kestova {
namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr std::size_t kGuard = 64;
// Not 0, so a guard byte overwritten with 0 is noticed as well.
constexpr std::uint8_t kGuardByte = 0xA5;

// A picture with guard bytes around it: drawing may touch only the 64000 in the middle.
struct GuardedPage {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kPictureBytes + 2 * kGuard, kGuardByte);

    GuardedPage() { std::fill_n(bytes.begin() + kGuard, kPictureBytes, 0); }
    // The span ends with the picture, so the rear guard lies outside it, while the front guard
    // lies inside it, before the start offset. A write at a negative offset from the picture would
    // land in the front guard.
    ByteLocation picture() { return { std::span(bytes).first(kGuard + kPictureBytes), kGuard }; }

    // Any byte other than 0 counts as drawn, whatever its colour, so the shapes compared this way
    // must be drawn in a colour other than 0.
    Pixels drawn() const
    {
        Pixels set;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (bytes[kGuard + PixelOffset(x, y)] != 0)
                    set.insert({ x, y });
        return set;
    }
    bool guards_intact() const
    {
        for (std::size_t i = 0; i < kGuard; ++i)
            if (bytes[i] != kGuardByte || bytes[kGuard + kPictureBytes + i] != kGuardByte)
                return false;
        return true;
    }
};

// Cuts a reference shape to the picture after it is built, so the expected pixels don't depend on
// the clipping under test.
Pixels OnPicture(Pixels const& all)
{
    Pixels set;
    for (auto const& [x, y] : all)
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            set.insert({ x, y });
    return set;
}

// Reference shapes, by definition over the whole plane (small coordinates only).
Pixels RectangleSet(int x, int y, int w, int h, bool filled)
{
    Pixels set;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            if (filled || row == y || row == y + h - 1 || col == x || col == x + w - 1)
                set.insert({ col, row });
    return set;
}

// In whole numbers this is the same as a distance of at most r + 0.5, since (r + 0.5)^2 is r^2 + r
// + 0.25. For r = 1 the limit is 2, which lets the corner (1, 1) in; for r = 2 it is 6, so (2, 1)
// with 5 is in and (2, 2) with 8 is out.
bool InDisc(long dx, long dy, long r) { return dx * dx + dy * dy <= r * r + r; }

// Needs r of 0 or more: at -1 the formula would still accept the centre, so the negative radius
// test states its empty set by hand.
Pixels CircleSet(int cx, int cy, int r, bool filled)
{
    Pixels set;
    for (int dy = -r - 1; dy <= r + 1; ++dy)
        for (int dx = -r - 1; dx <= r + 1; ++dx) {
            if (!InDisc(dx, dy, r))
                continue;
            // A disc pixel is on the circle when one of its four direct neighbours is outside the
            // disc; diagonal neighbours don't count. For r = 2, the 3 x 3 block in the middle has
            // all its neighbours inside, which leaves 21 - 9 = 12 pixels.
            bool const edge = !InDisc(dx - 1, dy, r) || !InDisc(dx + 1, dy, r) || !InDisc(dx, dy - 1, r) || !InDisc(dx, dy + 1, r);
            if (filled || edge)
                set.insert({ cx + dx, cy + dy });
        }
    return set;
}

// The nearest pixel to the exact line at each step of the longer axis, halves up, in
// floating point (fine for these small coordinates).
Pixels LineSet(int x0, int y0, int x1, int y1)
{
    Pixels set;
    int const dx = x1 - x0, dy = y1 - y0;
    if (std::abs(dx) >= std::abs(dy)) {
        // A line of equal width and height takes this branch, and so does a single point, the one
        // case here where dx is 0 and the division must be skipped. floor(v + 0.5) sends halves
        // upwards for negative values too, so both directions agree: from (0, 0) to (2, 1), x = 1
        // gives 0.5 and so y = 1, and starting from (2, 1) gives the same.
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            set.insert({ x, dx == 0 ? y0 : static_cast<int>(std::floor(y0 + static_cast<double>(x - x0) * dy / dx + 0.5)) });
    } else {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            set.insert({ static_cast<int>(std::floor(x0 + static_cast<double>(y - y0) * dx / dy + 0.5)), y });
    }
    return set;
}

struct Shape {
    std::string name;
    // Called after Shapes() has returned, so the lambdas stored here hold copies of their
    // coordinates, not references.
    std::function<void(ByteLocation const&)> draw;
    Pixels expected; // on the whole plane
};

// Each shape placed inside, across each edge, over every edge at once, and off the picture.
std::vector<Shape> Shapes()
{
    std::vector<Shape> shapes;
    auto add = [&](std::string const& where, int x, int y) {
        auto name = [&](char const* what) { return std::string(what) + " " + where; };
        shapes.push_back({ name("pixel"), [=](auto const& p) { PutPixel(p, x, y, 9); }, { { x, y } } });
        // The ends are given in falling order here and in the vertical line, so a call that
        // expects the smaller one first would draw nothing or too little. Both ends belong to the
        // line: x - 30 to x + 30 is 61 pixels.
        shapes.push_back({ name("hline"), [=](auto const& p) { DrawHorizontalLine(p, x + 30, x - 30, y, 9); }, RectangleSet(x - 30, y, 61, 1, true) });
        shapes.push_back({ name("vline"), [=](auto const& p) { DrawVerticalLine(p, x, y + 25, y - 25, 9); }, RectangleSet(x, y - 25, 1, 51, true) });
        shapes.push_back({ name("line"), [=](auto const& p) { DrawLine(p, x - 40, y - 17, x + 35, y + 22, 9); }, LineSet(x - 40, y - 17, x + 35, y + 22) });
        shapes.push_back({ name("steep line"), [=](auto const& p) { DrawLine(p, x + 7, y + 30, x - 6, y - 31, 9); }, LineSet(x + 7, y + 30, x - 6, y - 31) });
        shapes.push_back({ name("rectangle"), [=](auto const& p) { DrawRectangle(p, x - 20, y - 10, 41, 21, 9); }, RectangleSet(x - 20, y - 10, 41, 21, false) });
        shapes.push_back({ name("filled rectangle"), [=](auto const& p) { FillRectangle(p, x - 20, y - 10, 41, 21, 9); }, RectangleSet(x - 20, y - 10, 41, 21, true) });
        shapes.push_back({ name("circle"), [=](auto const& p) { DrawCircle(p, x, y, 23, 9); }, CircleSet(x, y, 23, false) });
        shapes.push_back({ name("filled circle"), [=](auto const& p) { FillCircle(p, x, y, 23, 9); }, CircleSet(x, y, 23, true) });
    };
    add("inside", 160, 100);
    add("across the left edge", 3, 100);
    add("across the right edge", 317, 100);
    add("across the top edge", 160, 2);
    add("across the bottom edge", 160, 198);
    add("at the top-left corner", 0, 0);
    add("at the bottom-right corner", 319, 199);
    // Far enough for the widest shape to miss: the sloping line reaches x + 35, which is -26 here.
    // Below the picture, the steep line begins at y - 31 = 229, past the last row, 199.
    add("just off the left", -61, 100);
    add("just off the bottom", 160, 260);
    add("far off", -100000, 5000000);
    return shapes;
}

TEST(Drawing, EveryShapeDrawsExactlyItsPixelsOnThePictureAndNothingOutside)
{
    for (auto const& shape : Shapes()) {
        // A fresh page for each shape, so pixels left by one can't hide a gap in the next.
        GuardedPage page;
        shape.draw(page.picture());
        EXPECT_TRUE(page.guards_intact()) << shape.name;
        EXPECT_EQ(page.drawn(), OnPicture(shape.expected)) << shape.name;
    }
}

// Expected sets are written out here because the reference helpers walk the whole shape and add up
// its coordinates, which would run for ages or overflow at these sizes.
TEST(Drawing, ShapesAtTheEndsOfTheIntegersAreCutWithoutOverflow)
{
    struct Case {
        char const* name;
        std::function<void(ByteLocation const&)> draw;
        Pixels expected;
    };
    Pixels diagonal, full_rows, full_columns;
    // Between the two integer extremes x equals y at every step, so the line crosses the picture
    // from (0, 0) to (199, 199), where the rows run out before the columns.
    for (int i = 0; i < kHeight; ++i)
        diagonal.insert({ i, i });
    for (int x = 0; x < kWidth; ++x)
        full_rows.insert({ x, 0 }), full_rows.insert({ x, 199 });
    for (int y = 0; y < kHeight; ++y)
        full_columns.insert({ 5, y });
    // Some sums to know: a corner at INT_MIN with size INT_MAX has its last column and row at
    // INT_MIN + INT_MAX - 1 = -2, so that outline never reaches the picture. The filled rectangle
    // from row 190 would end beyond INT_MAX, and must still fill rows 190 to 199. The outline of
    // the huge circle is far outside, so no pixel is expected, unlike the disc below.
    Case const cases[] = {
        { "the whole diagonal", [](auto const& p) { DrawLine(p, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1); }, diagonal },
        { "the diagonal backwards", [](auto const& p) { DrawLine(p, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 1); }, diagonal },
        { "a line far away", [](auto const& p) { DrawLine(p, INT_MIN, INT_MAX, INT_MIN + 5, INT_MIN, 1); }, {} },
        { "a row", [](auto const& p) { DrawHorizontalLine(p, INT_MIN, INT_MAX, 0, 1); DrawHorizontalLine(p, INT_MAX, INT_MIN, 199, 1); }, full_rows },
        { "a column", [](auto const& p) { DrawVerticalLine(p, 5, INT_MAX, INT_MIN, 1); }, full_columns },
        { "a rectangle around it all", [](auto const& p) { DrawRectangle(p, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1); }, {} },
        { "a huge filled rectangle", [](auto const& p) { FillRectangle(p, -10, 190, INT_MAX, INT_MAX, 1); }, RectangleSet(0, 190, 320, 10, true) },
        { "a huge circle around it all", [](auto const& p) { DrawCircle(p, 160, 100, INT_MAX, 1); }, {} },
        { "a negative radius", [](auto const& p) { FillCircle(p, 160, 100, -1, 1); DrawCircle(p, 160, 100, INT_MIN, 1); }, {} },
        { "a sizeless rectangle", [](auto const& p) { FillRectangle(p, 10, 10, 0, 5, 1); DrawRectangle(p, 10, 10, 5, -5, 1); }, {} },
        { "pixels far off", [](auto const& p) { PutPixel(p, INT_MIN, 0, 1); PutPixel(p, 0, INT_MAX, 1); PutPixel(p, 320, 0, 1); }, {} },
    };
    for (auto const& c : cases) {
        GuardedPage page;
        c.draw(page.picture());
        EXPECT_TRUE(page.guards_intact()) << c.name;
        EXPECT_EQ(page.drawn(), c.expected) << c.name;
    }
    GuardedPage page;
    // The squared radius doesn't fit in 32 bits. As the disc covers the whole picture, counting
    // its pixels is enough.
    FillCircle(page.picture(), 160, 100, INT_MAX, 1);
    EXPECT_EQ(page.drawn().size(), kPictureBytes) << "a huge disc covers everything";
}

TEST(Drawing, LinesAreTheSameWhicheverEndComesFirstAndIncludeBothEnds)
{
    // A fixed seed repeats the same lines on every run with the same standard library, so a
    // failure can be reproduced; the messages print the two ends.
    std::mt19937 random(20261220);
    // Wider than the picture on all sides, so the lines include some that are cut and some with
    // ends outside.
    std::uniform_int_distribution<int> coordinate(-50, 370);
    for (int i = 0; i < 500; ++i) {
        int const x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
        GuardedPage forward, backward;
        DrawLine(forward.picture(), x0, y0, x1, y1, 1);
        DrawLine(backward.picture(), x1, y1, x0, y0, 1);
        ASSERT_EQ(forward.drawn(), backward.drawn()) << x0 << "," << y0 << " - " << x1 << "," << y1;
        ASSERT_EQ(forward.drawn(), OnPicture(LineSet(x0, y0, x1, y1))) << x0 << "," << y0 << " - " << x1 << "," << y1;
        // An end off the picture must read as 0, an end on it as the colour drawn: (-50, 10) gives
        // 0, (0, 10) gives 1.
        EXPECT_EQ(GetPixel(forward.picture(), x0, y0), OnPicture({ { x0, y0 } }).empty() ? 0 : 1);
        EXPECT_EQ(GetPixel(forward.picture(), x1, y1), OnPicture({ { x1, y1 } }).empty() ? 0 : 1);
    }
}

TEST(Drawing, CirclesHaveTheCountsOfTheirDefinition)
{
    // Counted by hand for the smallest, then against the definition: discs of
    // x^2 + y^2 <= r^2 + r, circles their edge.
    struct Case {
        int radius;
        std::size_t disc, circle;
    };
    // Radius 0 is a single pixel that is its own edge. Radius 1 is a full 3 x 3 block, and its
    // circle leaves out just the centre: 9 and 8.
    Case const cases[] = { { 0, 1, 1 }, { 1, 9, 8 }, { 2, 21, 12 }, { 3, 37, 16 } };
    for (auto const& c : cases) {
        // The reference helper is checked against the hand counts first, so that the larger
        // comparison further down rests on a tested definition.
        EXPECT_EQ(CircleSet(0, 0, c.radius, true).size(), c.disc) << c.radius;
        EXPECT_EQ(CircleSet(0, 0, c.radius, false).size(), c.circle) << c.radius;
        GuardedPage disc, circle;
        FillCircle(disc.picture(), 100, 100, c.radius, 1);
        DrawCircle(circle.picture(), 100, 100, c.radius, 1);
        EXPECT_EQ(disc.drawn().size(), c.disc) << c.radius;
        EXPECT_EQ(circle.drawn().size(), c.circle) << c.radius;
    }
    // At radius 90 around row 100 the shape spans rows 10 to 190, so these circles are all whole
    // and their complete outline is compared.
    for (int radius = 0; radius <= 90; ++radius) {
        GuardedPage disc, circle;
        FillCircle(disc.picture(), 160, 100, radius, 1);
        DrawCircle(circle.picture(), 160, 100, radius, 1);
        ASSERT_EQ(disc.drawn(), OnPicture(CircleSet(160, 100, radius, true))) << radius;
        ASSERT_EQ(circle.drawn(), OnPicture(CircleSet(160, 100, radius, false))) << radius;
    }
}

TEST(Drawing, APictureBufferShorterThanAPictureGetsOnlyItsWholeRows)
{
    // Three whole rows and 100 bytes of a fourth. The drawing calls must leave that partial row
    // alone, even where a pixel's byte exists.
    std::vector<std::uint8_t> bytes(kRowBytes * 3 + 100, 0);
    ByteLocation const picture { bytes, 0 };
    FillRectangle(picture, 0, 0, 320, 200, 7);
    DrawLine(picture, 0, 0, 319, 199, 8);
    DrawCircle(picture, 160, 3, 40, 8);
    // Nonzero exactly in the three whole rows: the fill reaches all of them, and the line and
    // circle only change 7 to 8 there.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i] != 0, i < kRowBytes * 3) << i;
    // The line was drawn after the fill and starts here, so its 8 replaces the 7.
    EXPECT_EQ(GetPixel(picture, 0, 0), 8);
    EXPECT_EQ(GetPixel(picture, 5, 3), 0) << "row 3 is not all there";
    // The location itself starts 5 bytes past the end of the buffer; reading there must give 0.
    EXPECT_EQ(GetPixel(ByteLocation { bytes, bytes.size() + 5 }, 0, 0), 0);
}

TEST(Drawing, TheNamedColorsAreTheDefaultTablesFirstSixteen)
{
    auto const& table = platform::VgaDefaultPalette();
    struct Case {
        std::uint8_t index, red, green, blue;
    };
    // Components run from 0 to 63, not 255, in steps of 21. Brown has green at 21, half its red,
    // where a plain dark yellow would have 42.
    Case const cases[] = { { Color::Black, 0, 0, 0 }, { Color::Blue, 0, 0, 42 }, { Color::Brown, 42, 21, 0 }, { Color::LightGray, 42, 42, 42 },
        { Color::DarkGray, 21, 21, 21 }, { Color::LightRed, 63, 21, 21 }, { Color::Yellow, 63, 63, 21 }, { Color::White, 63, 63, 63 } };
    for (auto const& c : cases) {
        // Three bytes per colour, in the order red, green, blue. The index is printed as an int
        // because a uint8_t would come out as a character.
        EXPECT_EQ(table[c.index * 3u], c.red) << int { c.index };
        EXPECT_EQ(table[c.index * 3u + 1], c.green) << int { c.index };
        EXPECT_EQ(table[c.index * 3u + 2], c.blue) << int { c.index };
    }
}

}
}
