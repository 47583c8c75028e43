// plasma: a picture drawn once, brought to life by the colour table alone: each refresh of the
// 70 Hz display, every entry takes the colour of the next one. Any key ends it.
#include <cmath>

#include <kestova.h>

namespace kestova::examples {

namespace {

// A smooth loop of colours through the 256 entries, 6 bits a component.
PaletteBuffer Rainbow(int phase)
{
    PaletteBuffer palette {};
    constexpr double kTurn = 2 * 3.14159265358979323846;
    for (int i = 0; i < 256; ++i) {
        double const a = kTurn * ((i + phase) % 256) / 256.0;
        auto component = [&](double offset) { return static_cast<std::uint8_t>(std::lround(31.5 + 31.5 * std::sin(a + offset))); };
        palette[static_cast<std::size_t>(i) * 3] = component(0);
        palette[static_cast<std::size_t>(i) * 3 + 1] = component(kTurn / 3);
        palette[static_cast<std::size_t>(i) * 3 + 2] = component(2 * kTurn / 3);
    }
    return palette;
}

}

void Plasma()
{
    platform::SetDisplayMode(13);
    auto& screen = platform::Screen();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double const value = std::sin(x / 16.0) + std::sin(y / 11.0) + std::sin((x + y) / 23.0) + std::sin(std::hypot(x - 160, y - 100) / 9.0);
            // Entries 1 to 254 cycle; 0 and 255 stay black and white for the text.
            screen[PixelOffset(x, y)] = static_cast<std::uint8_t>(1 + static_cast<int>(std::lround((value + 4) * 40)) % 254);
        }
    DrawText(ByteLocation { screen }, 104, 188, " any key ends ", 255, 0);

    for (int phase = 0; !KeyPressed() && !QuitRequested(); ++phase) {
        auto const palette = Rainbow(phase);
        SetPalette(ConstByteLocation { palette });
        SetColor(0, 0, 0, 0);
        SetColor(255, 63, 63, 63);
        WaitRetrace();
    }
    platform::EndProgram();
}

}

#ifndef KESTOVA_EXAMPLE_BODY_ONLY
#include "example_main.h"

int main(int argc, char** argv) { return kestova::examples::RunExample("plasma", argc, argv, kestova::examples::Plasma); }
#endif
