// Private to transitions/: the picture seen along one axis of motion, so that one piece of code
// serves a family's vertical and horizontal members.
//
// A lane is a line of units along the axis. Vertical motion: one lane, the whole picture, whose
// unit is a row (200 units). Horizontal motion: one lane per row, whose unit is a pixel (320
// units). Every family moves 2 units (one word across, two rows down) per step.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>

#include "kestova/pages/geometry.h"

namespace kestova::transitions_p {

// Which way the picture moves along the axis: toward the start (up, left: lower addresses)
// or toward the end (down, right: higher addresses).
enum class Toward { Start, End };

struct Axis {
    bool vertical;

    constexpr int length() const { return vertical ? kHeight : kWidth; }
    constexpr int lanes() const { return vertical ? 1 : kHeight; }
    // Bytes of `units` consecutive units of one lane.
    constexpr std::size_t bytes(int units) const
    {
        return static_cast<std::size_t>(units) * (vertical ? kRowBytes : std::size_t { 1 });
    }
    // Byte offset of unit `unit` of lane `lane`.
    constexpr std::size_t offset(int lane, int unit) const
    {
        return vertical ? RowOffset(unit) : PixelOffset(unit, lane);
    }
};

inline constexpr Axis kVertical { true };
inline constexpr Axis kHorizontal { false };

}
