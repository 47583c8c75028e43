// hello: text in both built-in fonts, the sixteen named colours, lines, rectangles and
// circles; any key ends it.
#include <kestova.h>

namespace kestova::examples {

void Hello()
{
    platform::SetDisplayMode(13);
    ByteLocation const screen { platform::Screen() };

    DrawText(screen, 8, 4, "Hello from kestova!", Color::White, Font8x16());
    DrawText(screen, 8, 22, "8 x 16 and 8 x 8 fonts, \u2190\u2191\u2192\u2193 \u2591\u2592\u2593\u2588", Color::LightGray);

    // The sixteen named colours, in the default table's order.
    for (int i = 0; i < 16; ++i) {
        int const x = 8 + i * 19;
        FillRectangle(screen, x, 36, 17, 17, static_cast<std::uint8_t>(i));
        DrawRectangle(screen, x - 1, 35, 19, 19, Color::DarkGray);
        DrawText(screen, x + 5, 41, std::string(1, "0123456789ABCDEF"[i]), i == 15 ? Color::Black : Color::White);
    }

    // A fan of lines, from one corner.
    for (int i = 0; i <= 12; ++i)
        DrawLine(screen, 8, 190, 8 + i * 10, 64, static_cast<std::uint8_t>(32 + i * 2));
    DrawHorizontalLine(screen, 8, 128, 191, Color::White);
    DrawVerticalLine(screen, 7, 64, 191, Color::White);

    // Rectangles and circles.
    FillRectangle(screen, 144, 64, 70, 48, Color::Blue);
    DrawRectangle(screen, 140, 60, 78, 56, Color::LightCyan);
    FillCircle(screen, 260, 88, 26, Color::Red);
    DrawCircle(screen, 260, 88, 30, Color::Yellow);
    for (int r = 4; r <= 24; r += 5)
        DrawCircle(screen, 180, 152, r, Color::LightGreen);
    FillCircle(screen, 262, 152, 14, Color::Magenta);
    DrawRectangle(screen, 240, 130, 45, 45, Color::White);

    DrawText(screen, 176, 188, "Press any key", Color::Yellow, Color::Blue);
    WaitKey();
    platform::EndProgram();
}

}

#ifndef KESTOVA_EXAMPLE_BODY_ONLY
#include "example_main.h"

int main(int argc, char** argv) { return kestova::examples::RunExample("hello", argc, argv, kestova::examples::Hello); }
#endif
