// The host operations: every program sets the mode first and ends through EndProgram (or by
// returning from RunProgram's body, or from main).
#pragma once

#include "kestova/platform/language_standard.h"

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
// Inside RunProgram (below) it unwinds to it, so every object of the body is released on the
// way. Anywhere else (main, a callback) it ends the process with std::exit: the display is given
// back and static objects are released, objects on the stack are not.
[[noreturn]] void EndProgram();

// Ends the program with the given status, as EndProgram does; the displays use it when the
// window is closed or the process is asked to stop.
[[noreturn]] void EndProgramWithStatus(int status);

// Thrown by EndProgram inside RunProgram; caught there.
struct ProgramEnded {
    int status;
};

// Runs a program body and returns its exit status: that of EndProgram, or 0 if the body returns
// (after presenting the end frame).
int RunProgram(std::function<void()> const& body);

}
