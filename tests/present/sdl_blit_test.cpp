// IndexedToArgb, through every kernel that runs on this machine, writes exactly what
// SDL_BlitSurface writes from an INDEX8 surface with the same colours to an ARGB8888 one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/platform/presenting/indexed_to_argb_p.h"
#include "kestova/platform/vga_default_palette.h"

namespace kestova::platform {
namespace {

// Lets SDL convert an indexed picture to 32-bit words and holds each available kernel's Convert to
// the same words. SdlBlit wraps the caller's pixels and its own vector in two surfaces, so the
// blit writes straight into the result. The pitch is passed in words, while SDL and Convert take
// bytes, hence the factor 4.
std::vector<std::uint32_t> SdlBlit(ScreenBuffer& screen, ColorTable const& colors, std::size_t pitch_words)
{
    std::vector<std::uint32_t> out(pitch_words * kHeight, 0);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(screen.data(), kWidth, kHeight, 8, static_cast<int>(kRowBytes), SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), kWidth, kHeight, 32, static_cast<int>(pitch_words * 4), SDL_PIXELFORMAT_ARGB8888);
    // An ASSERT cannot be used in a function that returns a value, so the if below guards the null
    // surfaces.
    EXPECT_TRUE(source && target) << SDL_GetError();
    if (source && target) {
        SDL_Color entries[256];
        // Alpha 255 makes the top byte of each expected word FF.
        for (std::size_t i = 0; i < 256; ++i)
            entries[i] = { WidenVga6(colors[i * 3]), WidenVga6(colors[i * 3 + 1]), WidenVga6(colors[i * 3 + 2]), 255 };
        SDL_SetPaletteColors(source->format->palette, entries, 0, 256);
        EXPECT_EQ(SDL_BlitSurface(source, nullptr, target, nullptr), 0) << SDL_GetError();
    }
    // These surfaces do not own their pixels, so freeing them leaves out and screen intact.
    SDL_FreeSurface(target);
    SDL_FreeSurface(source);
    return out;
}

TEST(PresentAgainstSdl, EveryKernelMatchesSdlBlitSurface)
{
    std::mt19937 random(2024);
    ScreenBuffer screen {};
    for (auto& pixel : screen)
        pixel = static_cast<std::uint8_t>(random());
    ColorTable random_colors {};
    // Colour components have six bits, 0 to 63.
    for (auto& component : random_colors)
        component = static_cast<std::uint8_t>(random() & 63);
    struct Case {
        char const* name;
        ColorTable colors;
        std::size_t pitch_words;
    };
    // With 16 words of padding, row y starts at y * (kRowBytes + 16), so a kernel that ignored the
    // pitch would go wrong from row 1 on.
    for (Case const& c : { Case { "random colours", random_colors, kRowBytes }, Case { "default colours, padded rows", VgaDefaultPalette(), kRowBytes + 16 } }) {
        SCOPED_TRACE(c.name);
        auto const expected = SdlBlit(screen, c.colors, c.pitch_words);
        ArgbTable const table = BuildArgbTable(c.colors);
        for (Kernel const kernel : argb_p::Kernels().available()) {
            SCOPED_TRACE(KernelName(kernel));
            std::vector<std::uint32_t> out(c.pitch_words * kHeight, 0);
            argb_p::Convert(kernel, screen, table, out.data(), c.pitch_words * 4);
            for (int y = 0; y < kHeight; ++y) {
                auto const row = static_cast<std::size_t>(y) * c.pitch_words;
                // Only the kRowBytes visible words of a row are compared, not its padding.
                auto const differs = std::mismatch(expected.begin() + row, expected.begin() + row + kRowBytes, out.begin() + row);
                // The message is built only on failure, when both iterators point at a real pixel.
                ASSERT_TRUE(differs.first == expected.begin() + row + kRowBytes)
                    << "row " << y << " column " << differs.first - (expected.begin() + row) << ": SDL " << std::hex << *differs.first << ", ours " << *differs.second;
            }
        }
    }
}

}
}
