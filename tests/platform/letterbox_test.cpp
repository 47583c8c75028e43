/*
 * Checks the fit of the picture into an output of any shape, and the way back from an output point
 * to a picture pixel.
 */
#include <gtest/gtest.h>

#include "kestova/platform/presenting/letterbox.h"

namespace kestova::platform {
namespace {

TEST(Letterbox, ThePictureKeepsItsShapeCentredAndPointsMapBackClamped)
{
    struct Case {
        int output_width, output_height;
        OutputRect rect;
        double x, y;
        PicturePoint pixel;
    };
    // At 1000 x 600 the 4:3 picture is 800 wide, which leaves bars of 100; x 102.5 is then 2.5 *
    // 320 / 800 = pixel 1. At 700 x 700 the spare 175 rows halve to 87.5, cut to 87.
    Case const cases[] = {
        { 960, 720, { 0, 0, 960, 720 }, 0, 0, { 0, 0 } },
        { 960, 720, { 0, 0, 960, 720 }, 959.9, 719.9, { 319, 199 } },
        { 960, 720, { 0, 0, 960, 720 }, 480, 360, { 160, 100 } },
        // Wide: bars left and right.
        { 1000, 600, { 100, 0, 800, 600 }, 50, 300, { 0, 100 } },
        { 1000, 600, { 100, 0, 800, 600 }, 950, 300, { 319, 100 } },
        { 1000, 600, { 100, 0, 800, 600 }, 102.5, 3, { 1, 1 } },
        // Tall: bars above and below.
        { 700, 700, { 0, 87, 700, 525 }, 350, 10, { 160, 0 } },
        { 700, 700, { 0, 87, 700, 525 }, 350, 690, { 160, 199 } },
        { 700, 700, { 0, 87, 700, 525 }, -40, 87 + 262.5, { 0, 100 } },
    };
    for (auto const& c : cases) {
        auto const rect = PictureRect(c.output_width, c.output_height);
        EXPECT_EQ(rect, c.rect) << c.output_width << " x " << c.output_height;
        EXPECT_EQ(OutputToPicture(rect, c.x, c.y), c.pixel) << c.output_width << " x " << c.output_height << " at " << c.x << ", " << c.y;
    }
    // An empty rectangle has no size to divide by, so the default point must come back.
    EXPECT_EQ(OutputToPicture({ 0, 0, 0, 0 }, 5, 5), (PicturePoint {}));
}

}
}
