// The output shapes: native, and 4:3 by nearest neighbour at each factor.
#include <gtest/gtest.h>

#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder {
namespace {

// A picture whose pixel holds its row number (as far as a byte goes) in the left half and
// its column in the right.
std::array<std::uint8_t, kPictureBytes> Numbered()
{
    std::array<std::uint8_t, kPictureBytes> picture;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture[PixelOffset(x, y)] = static_cast<std::uint8_t>(x < kWidth / 2 ? y : x);
    return picture;
}

TEST(OutputShape, AtFactorOneEveryFifthRowIsShownTwice)
{
    OutputShape const shape = OutputShape::Scaled(1);
    ASSERT_EQ(shape.width(), 320);
    ASSERT_EQ(shape.height(), 240);
    std::vector<std::uint8_t> out(shape.pixels());
    shape.scale(Numbered(), out);
    std::vector<int> rows;
    for (int y = 0; y < 240; ++y)
        rows.push_back(out[std::size_t(y) * 320]);
    // Rows 0, 5, 10, ... twice, the others once, in order.
    std::vector<int> expected;
    for (int row = 0; row < 200; ++row) {
        expected.push_back(row);
        if (row % 5 == 0)
            expected.push_back(row);
    }
    EXPECT_EQ(rows, expected);
    for (int x = 160; x < 320; ++x)
        EXPECT_EQ(out[std::size_t(x)], static_cast<std::uint8_t>(x));
}

struct ShapeCase {
    int factor;
    int width, height;
};

class ScaledShapes : public ::testing::TestWithParam<ShapeCase> { };

// Each pixel is shown as a block of `factor` columns and whole rows, every picture row at least
// once, in order; each output row is one picture row.
TEST_P(ScaledShapes, ShowEveryPixelAsABlock)
{
    auto const [factor, width, height] = GetParam();
    OutputShape const shape = OutputShape::Scaled(factor);
    ASSERT_EQ(shape.width(), width);
    ASSERT_EQ(shape.height(), height);
    auto const picture = Numbered();
    std::vector<std::uint8_t> out(shape.pixels());
    shape.scale(picture, out);
    int times_min = height, times_max = 0, run = 0, previous_row = -1;
    for (int y = 0; y < height; ++y) {
        int const row = shape.source_row(y);
        ASSERT_TRUE(row == previous_row || row == previous_row + 1) << "output row " << y;
        if (row != previous_row && previous_row >= 0)
            times_min = std::min(times_min, run), times_max = std::max(times_max, run), run = 0;
        ++run;
        previous_row = row;
        EXPECT_EQ(shape.first_row_of(row) <= y, true);
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(out[std::size_t(y) * std::size_t(width) + std::size_t(x)], picture[PixelOffset(x / factor, row)]) << x << ", " << y;
    }
    EXPECT_EQ(previous_row, kHeight - 1);
    // Rows repeat 6N/5 times on average: never more than one apart.
    EXPECT_LE(times_max - times_min, 1);
    EXPECT_EQ(shape.first_row_of(kHeight), height);
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaledShapes,
    ::testing::Values(ShapeCase { 1, 320, 240 }, ShapeCase { 2, 640, 480 }, ShapeCase { 3, 960, 720 }, ShapeCase { 4, 1280, 960 }),
    [](auto const& test) { return "Factor" + std::to_string(test.param.factor); });

}
}
