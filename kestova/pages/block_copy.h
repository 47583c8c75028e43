// Bulk word fills and copies between pages and the screen. A word is two adjacent pixels,
// low byte first (the left pixel); runs go by words in ascending order.
//
// Every routine takes its arguments by reference and reports nothing. A run is cut where it
// would leave its buffer, so no byte outside a buffer is ever read or written.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/pages/geometry.h"
#include "kestova/pages/location.h"

namespace kestova {

// Stores `value` into `count` consecutive words from `at` on.
void FillWords(ByteLocation const& at, std::uint16_t const& value, std::uint16_t const& count);

// Copies `count` words from `from` to `to`, word 0 first. Overlapping runs give the result of
// that ascending order.
void CopyWords(ConstByteLocation const& from, ByteLocation const& to, std::uint16_t const& count);

// The whole picture, byte 0 onto byte 0.
void PageToScreen(Page const& page);
void ScreenToPage(Page& page);

// All 64000 bytes of the page become 0.
void ClearPage(Page& page);

}
