// Recolouring by rewriting pixel values in memory; the colour table is never touched.
// Colours are 16-bit variables read as bytes (their low byte). Each pixel is examined once,
// against its value before the call, so a call never chains.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/pages/geometry.h"
#include "kestova/pages/location.h"

namespace kestova {

// Every byte of the run of `count` bytes that equals `old_color` becomes `new_color`.
// A count of 0 changes nothing. The run is cut at the end of its buffer.
void ReplaceColorRun(ByteLocation const& at, std::uint16_t const& old_color, std::uint16_t const& new_color, std::uint16_t const& count);

// The same over the 64000 pixels of the page.
void ReplaceColor(Page& page, std::uint16_t const& old_color, std::uint16_t const& new_color);

// Every pixel p with low <= p <= high (unsigned) becomes (p + amount) mod 256, where only the
// low byte of the signed amount counts: -16 adds 240. low > high changes nothing.
void ShiftColorRange(Page& page, std::uint16_t const& low, std::uint16_t const& high, std::int16_t const& amount);

}
