// Presenting a frame: the 64000 indexed pixels through the colour table into ARGB8888, as the
// window does it, side by side with SDL's own blit from an 8-bit paletted surface on the same
// frame. "Recolored" variants change the colour table before every frame, so the lookup table
// (ours) or the blit map (SDL's) is rebuilt each time.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/indexed_to_argb.h"

namespace {

using namespace kestova;
using namespace kestova::platform;

struct Fixture {
    ScreenBuffer screen {};
    ColorTable colors {};
    std::vector<std::uint32_t> argb = std::vector<std::uint32_t>(kPictureBytes);

    Fixture()
    {
        std::mt19937 random(1234);
        for (auto& pixel : screen)
            pixel = static_cast<std::uint8_t>(random());
        for (auto& component : colors)
            component = static_cast<std::uint8_t>(random() & 63);
    }
};

void SetSdlPalette(SDL_Palette* palette, ColorTable const& colors)
{
    SDL_Color entries[256];
    for (int i = 0; i < 256; ++i)
        entries[i] = { WidenVga6(colors[i * 3]), WidenVga6(colors[i * 3 + 1]), WidenVga6(colors[i * 3 + 2]), 255 };
    SDL_SetPaletteColors(palette, entries, 0, 256);
}

void Ours(benchmark::State& state, bool recolored)
{
    Fixture f;
    ArgbTable table = BuildArgbTable(f.colors);
    for (auto _ : state) {
        if (recolored) {
            f.colors[0] = static_cast<std::uint8_t>((f.colors[0] + 1) & 63);
            table = BuildArgbTable(f.colors);
        }
        IndexedToArgb(f.screen, table, f.argb.data(), kRowBytes * 4);
        benchmark::DoNotOptimize(f.argb.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPictureBytes));
}

void Sdl(benchmark::State& state, bool recolored)
{
    Fixture f;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(f.screen.data(), kWidth, kHeight, 8, static_cast<int>(kRowBytes), SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(f.argb.data(), kWidth, kHeight, 32, static_cast<int>(kRowBytes * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!source || !target) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SetSdlPalette(source->format->palette, f.colors);
    for (auto _ : state) {
        if (recolored) {
            f.colors[0] = static_cast<std::uint8_t>((f.colors[0] + 1) & 63);
            SetSdlPalette(source->format->palette, f.colors);
        }
        SDL_BlitSurface(source, nullptr, target, nullptr);
        benchmark::DoNotOptimize(f.argb.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPictureBytes));
    SDL_FreeSurface(target);
    SDL_FreeSurface(source);
}

void BM_Present_IndexedToArgb(benchmark::State& state) { Ours(state, false); }
void BM_Present_SdlBlitSurface(benchmark::State& state) { Sdl(state, false); }
void BM_Present_IndexedToArgb_Recolored(benchmark::State& state) { Ours(state, true); }
void BM_Present_SdlBlitSurface_Recolored(benchmark::State& state) { Sdl(state, true); }

BENCHMARK(BM_Present_IndexedToArgb);
BENCHMARK(BM_Present_SdlBlitSurface);
BENCHMARK(BM_Present_IndexedToArgb_Recolored);
BENCHMARK(BM_Present_SdlBlitSurface_Recolored);

}

BENCHMARK_MAIN();
