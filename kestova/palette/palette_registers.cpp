/*
 * Moves colours between the caller's bytes or variables and the platform's colour table.
 * Whole-table calls go through a local 768-byte buffer, since the platform takes exactly that size
 * while the caller's run may be shorter.
 */
#include "kestova/palette/palette_registers.h"

#include <algorithm>

#include "kestova/platform/bios.h"

namespace kestova {

void SetPalette(ConstByteLocation const& palette)
{
    PaletteBuffer rgb {};
    auto run = palette.run(kPaletteBytes);
    std::copy(run.begin(), run.end(), rgb.begin());
    platform::SetColorBlock(rgb);
}

void GetPalette(ByteLocation const& palette)
{
    PaletteBuffer rgb {};
    platform::GetColorBlock(rgb);
    auto run = palette.run(kPaletteBytes);
    // Counts by the run, not by the table: with 10 bytes left, 10 are stored, ending in entry 3's
    // red.
    std::copy_n(rgb.begin(), run.size(), run.begin());
}

void SetColor(std::uint16_t const& index, std::uint16_t const& red, std::uint16_t const& green, std::uint16_t const& blue)
{
    platform::SetColorEntry(index, static_cast<std::uint8_t>(red & 0xFF), static_cast<std::uint8_t>(green & 0xFF), static_cast<std::uint8_t>(blue & 0xFF));
}

void GetColor(std::uint16_t const& index, std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue)
{
    std::uint8_t r = 0, g = 0, b = 0;
    platform::GetColorEntry(index, r, g, b);
    auto low_byte = [](std::uint16_t& variable, std::uint8_t component) {
        // With 0x1234 in the variable and a component of 63, the result is 0x123F.
        variable = static_cast<std::uint16_t>((variable & 0xFF00) | component);
    };
    low_byte(red, r);
    low_byte(green, g);
    low_byte(blue, b);
}

void Delay(std::uint32_t const& duration_us) { platform::Wait(duration_us); }

}
