// The machine services the library relies on: the colour table's block and single-entry
// access, the microsecond wait, the step announcement of unpaced transitions, and the input. Each goes to
// the installed display (platform/display.h).
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <span>

#include "kestova/platform/display.h"

namespace kestova::platform {

// The framebuffer: 64000 bytes in the page layout. A byte written here is on view at the next
// presented frame.
ScreenBuffer& Screen();

// Sets or reads all 256 entries, entry 0 first, red, green, blue. Components keep 6 bits.
void SetColorBlock(std::span<std::uint8_t const, kColorTableBytes> rgb);
void GetColorBlock(std::span<std::uint8_t, kColorTableBytes> rgb);

// One entry. The adapter's index register is 8 bits wide: an index above 255 wraps.
void SetColorEntry(std::uint16_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void GetColorEntry(std::uint16_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

// Presents the picture, then returns once at least `duration_us` microseconds have passed.
void Wait(std::uint32_t duration_us);

// One step of a transition that makes no pause: shown as one 70.086 Hz refresh.
void AnnounceStep();

// The input that has come by now (the display polled), for a program that reads input: the
// first call marks it as one (see platform/display.h, Stopping). A program that polls without
// presenting frames has its picture presented for it, at most once a refresh, and headless
// its clock goes on (platform/headless/headless_display.h).
InputState& TakeInput();

}
