/*
 * Draws directly into the current display's screen and brings a program to its end. An ending
 * shows the end frame on the display, if one is in use, then either throws ProgramEnded to the
 * innermost RunProgram or exits the process. The nesting depth that RunProgram keeps decides
 * which.
 */
#include "kestova/platform/host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kestova/platform/geometry.h"
#include "kestova/platform/display.h"

namespace kestova::platform {

void SetDisplayMode(std::uint16_t const& mode)
{
    if (mode == 13 || mode == 0x13)
        CurrentDisplay().set_mode_13h();
}

void DrawBoxOutline(std::int16_t const& x1, std::int16_t const& y1, std::int16_t const& x2, std::int16_t const& y2, std::uint16_t const& color)
{
    int const left = std::min(x1, x2), right = std::max(x1, x2);
    int const top = std::min(y1, y2), bottom = std::max(y1, y2);
    auto const value = static_cast<std::uint8_t>(color & 0xFF);
    auto& screen = CurrentDisplay().screen();
    auto plot = [&](int x, int y) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            screen[PixelOffset(x, y)] = value;
    };
    // The loop is cut to the screen's columns, while plot drops a row or column that lies outside.
    // Corners (310, 50) and (-5, 20) give x from 0 to 310, and the left side at -5 is not drawn.
    for (int x = std::max(left, 0); x <= std::min(right, kWidth - 1); ++x) {
        plot(x, top);
        plot(x, bottom);
    }
    for (int y = std::max(top, 0); y <= std::min(bottom, kHeight - 1); ++y) {
        plot(left, y);
        plot(right, y);
    }
}

void ClearScreen() { CurrentDisplay().screen().fill(0); }

namespace {
// Nesting depth of RunProgram: where EndProgram can unwind to.
int g_program_depth = 0;
}

void EndProgramWithStatus(int status)
{
    // A program that ends before it used the display at all opens none just to end.
    if (auto* const display = DisplayInUse()) {
        display->begin_frame();
        display->end(status);
    }
    if (g_program_depth > 0)
        throw ProgramEnded { status };
    std::fflush(nullptr);
    std::exit(status);
}

void EndProgram() { EndProgramWithStatus(0); }

int RunProgram(std::function<void()> const& body)
{
    // Declared outside the try, so the depth is restored on a return, a ProgramEnded or any other
    // exception that passes through.
    struct Depth {
        Depth() { ++g_program_depth; }
        ~Depth() { --g_program_depth; }
    } const depth;
    try {
        body();
        if (auto* const display = DisplayInUse()) {
            display->begin_frame();
            display->end(0);
        }
        return 0;
    } catch (ProgramEnded const& ended) {
        // The end frame was already presented before the throw, so it is not presented again here.
        return ended.status;
    }
}

}
