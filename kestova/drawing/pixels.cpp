/*
 * Writes go through the canvas, which ignores pixels off it; reads do their own bounds checks.
 */
#include "kestova/drawing/pixels.h"

#include "kestova/drawing/canvas.h"

namespace kestova {

void PutPixel(ByteLocation const& picture, int x, int y, std::uint8_t color)
{
    drawing::Canvas(picture).plot(x, y, color);
}

std::uint8_t GetPixel(ConstByteLocation const& picture, int x, int y)
{
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
        return 0;
    auto const run = picture.run(kPictureBytes);
    auto const offset = PixelOffset(x, y);
    // The run can be shorter than a whole picture.
    return offset < run.size() ? run[offset] : 0;
}

}
