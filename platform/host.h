// The host operations. Only the showcase calls these.
#pragma once

#include <cstdint>
#include <functional>

namespace kestova::platform {

// Mode 13 (or 0x13): framebuffer all 0, the standard VGA default colour table. This display
// offers no other mode; any other number leaves the display as it is.
void SetDisplayMode(std::uint16_t const& mode);

// The outline of the rectangle with opposite corners (x1, y1) and (x2, y2), both included, in
// the given colour (its low byte). Parts off the screen are cut.
void DrawBoxOutline(std::int16_t const& x1, std::int16_t const& y1, std::int16_t const& x2, std::int16_t const& y2, std::uint16_t const& color);

// Every framebuffer byte becomes 0; the colour table is left alone.
void ClearScreen();

// Presents the last frame, gives back the start-up state and ends the program with status 0.
// It unwinds to RunProgram (below), so every object of the script is released on the way.
[[noreturn]] void EndProgram();

// Ends the program with the given status, as EndProgram does; the window display uses it when
// the window is closed or the process is asked to stop.
[[noreturn]] void EndProgramWithStatus(int status);

// Thrown by EndProgram; caught by RunProgram.
struct ProgramEnded {
    int status;
};

// Runs a program body and returns its exit status: that of EndProgram, or 0 if the body returns
// (after presenting the end frame).
int RunProgram(std::function<void()> const& body);

}
