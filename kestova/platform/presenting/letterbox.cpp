/*
 * Fits a 4:3 rectangle into an output in integer arithmetic, and scales output points back to
 * picture pixels.
 */
#include "kestova/platform/presenting/letterbox.h"

#include <algorithm>
#include <cmath>

#include "kestova/platform/geometry.h"

namespace kestova::platform {

OutputRect PictureRect(int output_width, int output_height)
{
    int width = output_width;
    int height = output_width * 3 / 4;
    // At 1920 x 1080 the full width would need 1440 rows, so the height decides: 1440 x 1080 at x
    // = 240.
    if (height > output_height) {
        height = output_height;
        width = output_height * 4 / 3;
    }
    return { (output_width - width) / 2, (output_height - height) / 2, width, height };
}

PicturePoint OutputToPicture(OutputRect const& rect, double x, double y)
{
    if (rect.width <= 0 || rect.height <= 0)
        return {};
    auto map = [](double at, int start, int length, int pixels) {
        double const pixel = std::floor((at - start) * pixels / length);
        if (!(pixel >= 0)) // also NaN
            return 0;
        // Clamped while still a double, because casting a value beyond int's range is undefined.
        return static_cast<int>(std::min(pixel, static_cast<double>(pixels - 1)));
    };
    return { map(x, rect.x, rect.width, kWidth), map(y, rect.y, rect.height, kHeight) };
}

}
