/*
 * Forwards each service to whatever CurrentDisplay() returns at that call, so nothing is cached
 * here. Waits and steps call begin_frame() first, then let the display do the pacing.
 */
#include "kestova/platform/bios.h"

#include <algorithm>

namespace kestova::platform {

ScreenBuffer& Screen() { return CurrentDisplay().screen(); }

void SetColorBlock(std::span<std::uint8_t const, kColorTableBytes> rgb) { CurrentDisplay().set_colors(rgb); }

void GetColorBlock(std::span<std::uint8_t, kColorTableBytes> rgb)
{
    auto const& colors = CurrentDisplay().colors_vga6();
    std::copy(colors.begin(), colors.end(), rgb.begin());
}

void SetColorEntry(std::uint16_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    CurrentDisplay().set_color(static_cast<std::uint8_t>(index & 0xFF), red, green, blue);
}

void GetColorEntry(std::uint16_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    // The index is cut to 8 bits, then widened before the multiplication, so the offset stays
    // within the table: 258 becomes 2 and reads bytes 6 to 8.
    auto const* entry = &CurrentDisplay().colors_vga6()[std::size_t { static_cast<std::uint8_t>(index & 0xFF) } * 3];
    red = entry[0];
    green = entry[1];
    blue = entry[2];
}

void Wait(std::uint32_t duration_us)
{
    auto& display = CurrentDisplay();
    display.begin_frame();
    display.wait(duration_us);
}

void AnnounceStep()
{
    auto& display = CurrentDisplay();
    display.begin_frame();
    display.step();
}

InputState& TakeInput()
{
    auto& display = CurrentDisplay();
    // Marked before the poll, so the poll already runs for a program known to read input.
    display.input().note_read();
    display.poll_input();
    return display.input();
}

}
