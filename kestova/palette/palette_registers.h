// The colour table, whole or one entry at a time, and the microsecond delay.
// A palette buffer is 768 bytes: entry 0 first, red, green, blue, each 0..63.
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <cstdint>

#include "kestova/pages/location.h"

namespace kestova {

inline constexpr std::size_t kPaletteBytes = 768;
using PaletteBuffer = std::array<std::uint8_t, kPaletteBytes>;

// All 256 entries from / into the 768 bytes at the location. If fewer than 768 bytes are
// there, SetPalette takes the missing components as 0 and GetPalette stores only what fits.
void SetPalette(ConstByteLocation const& palette);
void GetPalette(ByteLocation const& palette);

// One entry; components are the low bytes of their variables.
void SetColor(std::uint16_t const& index, std::uint16_t const& red, std::uint16_t const& green, std::uint16_t const& blue);

// Writes each component into the low byte of its variable; the high bytes keep what they held.
void GetColor(std::uint16_t const& index, std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue);

// Shows the picture so far and returns after `duration_us` microseconds.
void Delay(std::uint32_t const& duration_us);

}
