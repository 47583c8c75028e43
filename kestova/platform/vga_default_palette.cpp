#include "kestova/platform/vga_default_palette.h"

namespace kestova::platform {

namespace {

std::array<std::uint8_t, 768> build()
{
    std::array<std::uint8_t, 768> table {};
    std::size_t at = 0;
    auto put = [&](int r, int g, int b) {
        table[at++] = static_cast<std::uint8_t>(r);
        table[at++] = static_cast<std::uint8_t>(g);
        table[at++] = static_cast<std::uint8_t>(b);
    };

    static constexpr int ega[16][3] = {
        { 0, 0, 0 }, { 0, 0, 42 }, { 0, 42, 0 }, { 0, 42, 42 }, { 42, 0, 0 }, { 42, 0, 42 }, { 42, 21, 0 }, { 42, 42, 42 },
        { 21, 21, 21 }, { 21, 21, 63 }, { 21, 63, 21 }, { 21, 63, 63 }, { 63, 21, 21 }, { 63, 21, 63 }, { 63, 63, 21 }, { 63, 63, 63 },
    };
    for (auto const& c : ega)
        put(c[0], c[1], c[2]);

    static constexpr int greys[16] = { 0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63 };
    for (int g : greys)
        put(g, g, g);

    // Each wheel runs blue, magenta, red, yellow, green, cyan and back towards blue, in
    // steps through five levels from the wheel's lowest to its highest component.
    static constexpr int levels[9][5] = {
        { 0, 16, 31, 47, 63 }, { 31, 39, 47, 55, 63 }, { 45, 49, 54, 58, 63 },
        { 0, 7, 14, 21, 28 }, { 14, 17, 21, 24, 28 }, { 20, 22, 24, 26, 28 },
        { 0, 4, 8, 12, 16 }, { 8, 10, 12, 14, 16 }, { 11, 12, 13, 15, 16 },
    };
    for (auto const& l : levels) {
        for (int i = 0; i < 4; ++i) put(l[i], l[0], l[4]);     // blue -> magenta
        for (int i = 4; i > 0; --i) put(l[4], l[0], l[i]);     // magenta -> red
        for (int i = 0; i < 4; ++i) put(l[4], l[i], l[0]);     // red -> yellow
        for (int i = 4; i > 0; --i) put(l[i], l[4], l[0]);     // yellow -> green
        for (int i = 0; i < 4; ++i) put(l[0], l[4], l[i]);     // green -> cyan
        for (int i = 4; i > 0; --i) put(l[0], l[i], l[4]);     // cyan -> blue
    }
    // Entries 248..255 stay black.
    return table;
}

}

std::array<std::uint8_t, 768> const& VgaDefaultPalette()
{
    static auto const table = build();
    return table;
}

}
