// Where the picture sits in a window: the largest rectangle of the 4:3 shape that fits the
// window's output, centred, with black bars (the letterbox) around it; and the way back from
// a point of the output to a pixel of the picture.
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/platform/input_event.h"

namespace kestova::platform {

struct OutputRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(OutputRect const&, OutputRect const&) = default;
};

OutputRect PictureRect(int output_width, int output_height);

// The picture pixel under output point (x, y), for a picture shown in `rect`. Points on the
// bars or outside the output are clamped to the nearest edge pixel.
PicturePoint OutputToPicture(OutputRect const& rect, double x, double y);

}
