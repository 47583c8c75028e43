// Presenting a frame: the 64000 indexed pixels through the colour table into ARGB8888, as the
// window does it, timed alternately with SDL's own blit from an 8-bit paletted surface of the
// same frame (bench/alternating.h). IndexedToArgb uses the fastest kernel the processor runs;
// each kernel is also measured on its own. "Recolored" changes the colour table before every
// frame, so the lookup table (ours) and the blit map (SDL's) are rebuilt each time.
//
// The CRT look (platform/presenting/crt_look.h) at the window's sizes is timed against a memcpy of a
// picture of the output's size (what presenting any picture of that size at least costs), the
// fastest kernel and each kernel on its own (BM_PresentCrt_Portable, _Avx2, _Avx512).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "bench/alternating.h"
#include "kestova/platform/presenting/crt_look.h"
#include "kestova/platform/presenting/crt_look_p.h"
#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/platform/presenting/indexed_to_argb_p.h"

namespace {

using namespace kestova;
using namespace kestova::platform;
using kestova::bench::CompareAlternately;

constexpr int kCalls = 4;

struct Frame {
    ScreenBuffer screen {};
    ColorTable colors {};

    Frame()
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
    for (std::size_t i = 0; i < 256; ++i)
        entries[i] = { WidenVga6(colors[i * 3]), WidenVga6(colors[i * 3 + 1]), WidenVga6(colors[i * 3 + 2]), 255 };
    SDL_SetPaletteColors(palette, entries, 0, 256);
}

// SDL's blit of its own copy of the frame into its own output.
struct SdlBlit {
    Frame frame;
    bool recolored;
    std::vector<std::uint32_t> argb = std::vector<std::uint32_t>(kPictureBytes);
    SDL_Surface* source = nullptr;
    SDL_Surface* target = nullptr;

    explicit SdlBlit(bool recolor)
        : recolored(recolor)
    {
        source = SDL_CreateRGBSurfaceWithFormatFrom(frame.screen.data(), kWidth, kHeight, 8, static_cast<int>(kRowBytes), SDL_PIXELFORMAT_INDEX8);
        target = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), kWidth, kHeight, 32, static_cast<int>(kRowBytes * 4), SDL_PIXELFORMAT_ARGB8888);
        if (source)
            SetSdlPalette(source->format->palette, frame.colors);
    }
    SdlBlit(SdlBlit const&) = delete;
    ~SdlBlit()
    {
        SDL_FreeSurface(target);
        SDL_FreeSurface(source);
    }
    void operator()()
    {
        if (recolored) {
            frame.colors[0] = static_cast<std::uint8_t>((frame.colors[0] + 1) & 63);
            SetSdlPalette(source->format->palette, frame.colors);
        }
        SDL_BlitSurface(source, nullptr, target, nullptr);
        benchmark::DoNotOptimize(argb.data());
    }
};

template <typename Convert>
void Present(benchmark::State& state, bool recolored, Convert convert)
{
    SdlBlit sdl(recolored);
    if (!sdl.source || !sdl.target) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Frame frame;
    ArgbTable table = BuildArgbTable(frame.colors);
    std::vector<std::uint32_t> argb(kPictureBytes);
    auto ours = [&] {
        if (recolored) {
            frame.colors[0] = static_cast<std::uint8_t>((frame.colors[0] + 1) & 63);
            table = BuildArgbTable(frame.colors);
        }
        convert(frame.screen, table, argb.data(), kRowBytes * 4);
        benchmark::DoNotOptimize(argb.data());
    };
    CompareAlternately(state, std::ref(sdl), ours, kCalls);
}

void BM_Present(benchmark::State& state) { Present(state, false, IndexedToArgb); }
void BM_Present_Recolored(benchmark::State& state) { Present(state, true, IndexedToArgb); }

template <Kernel kKernel>
void BM_Present_Kernel(benchmark::State& state)
{
    if (!argb_p::Kernels().runs(kKernel)) {
        state.SkipWithError("the processor lacks this kernel's instructions");
        return;
    }
    Present(state, false, [](ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes) {
        argb_p::Convert(kKernel, screen, table, out, pitch_bytes);
    });
}

// The look drawn at width x height (the benchmark's arguments) through `kernel`, against memcpy
// of as many ARGB words.
void PresentCrt(benchmark::State& state, Kernel kernel)
{
    if (!crt_p::Kernels().runs(kernel)) {
        state.SkipWithError("the processor lacks this kernel's instructions");
        return;
    }
    auto const width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::size_t const words = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    Frame frame;
    ArgbTable const table = BuildArgbTable(frame.colors);
    CrtLook look(width, height);
    std::vector<std::uint32_t> out(words), copy_from(words, 0x12345678u), copy_to(words);
    auto anchor = [&] {
        std::memcpy(copy_to.data(), copy_from.data(), words * 4);
        benchmark::DoNotOptimize(copy_to.data());
    };
    auto ours = [&] {
        crt_p::Draw(kernel, look, frame.screen, table, out.data(), static_cast<std::size_t>(width) * 4);
        benchmark::DoNotOptimize(out.data());
    };
    CompareAlternately(state, anchor, ours, kCalls);
}

void BM_PresentCrt(benchmark::State& state) { PresentCrt(state, crt_p::Kernels().widest()); }

template <Kernel kKernel>
void BM_PresentCrt_Kernel(benchmark::State& state)
{
    PresentCrt(state, kKernel);
}

void CrtSizes(benchmark::internal::Benchmark* b)
{
    kestova::bench::Compared(b);
    b->Args({ 1280, 960 })->Args({ 960, 720 });
}

using kestova::bench::Compared;

BENCHMARK(BM_Present)->Apply(Compared);
BENCHMARK(BM_Present_Recolored)->Apply(Compared);
BENCHMARK(BM_Present_Kernel<Kernel::Portable>)->Name("BM_Present_Portable")->Apply(Compared);
BENCHMARK(BM_Present_Kernel<Kernel::Avx2>)->Name("BM_Present_Avx2")->Apply(Compared);
BENCHMARK(BM_Present_Kernel<Kernel::Avx512>)->Name("BM_Present_Avx512")->Apply(Compared);
BENCHMARK(BM_PresentCrt)->Apply(CrtSizes);
BENCHMARK(BM_PresentCrt_Kernel<Kernel::Portable>)->Name("BM_PresentCrt_Portable")->Apply(CrtSizes);
BENCHMARK(BM_PresentCrt_Kernel<Kernel::Avx2>)->Name("BM_PresentCrt_Avx2")->Apply(CrtSizes);
BENCHMARK(BM_PresentCrt_Kernel<Kernel::Avx512>)->Name("BM_PresentCrt_Avx512")->Apply(CrtSizes);

}

BENCHMARK_MAIN();
