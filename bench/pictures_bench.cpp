// Whole-picture copies, fills, recolouring and masked puts, each beside memcpy or memset of
// the same 64000 bytes. Figures are bytes of picture handled per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "pages/block_copy.h"
#include "pages/color_substitution.h"
#include "pages/image_block.h"
#include "platform/bios.h"

namespace {

using namespace kestova;

// A picture of many colours: diagonal bands, so every colour turns up in every few rows.
Page PatternPage()
{
    Page page {};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            page[PixelOffset(x, y)] = static_cast<std::uint8_t>(x + 3 * y);
    return page;
}

// A 320 x 200 block whose pixels are 0 in a checker of 8 x 8 squares and coloured elsewhere.
std::vector<std::uint8_t> CheckerBlock()
{
    std::vector<std::uint8_t> block(kImageHeaderBytes + kPictureBytes);
    block[0] = (kWidth * 8) & 0xFF;
    block[1] = (kWidth * 8) >> 8;
    block[2] = kHeight & 0xFF;
    block[3] = kHeight >> 8;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            block[kImageHeaderBytes + PixelOffset(x, y)] = ((x / 8 + y / 8) % 2) ? static_cast<std::uint8_t>(1 + x % 200) : 0;
    return block;
}

void SetPictureBytes(benchmark::State& state, std::int64_t per_iteration)
{
    state.SetBytesProcessed(state.iterations() * per_iteration);
}

void BM_Memcpy(benchmark::State& state)
{
    Page from = PatternPage();
    Page to {};
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPictureBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, kPictureBytes);
}

void BM_Memset(benchmark::State& state)
{
    Page page {};
    for (auto _ : state) {
        std::memset(page.data(), 0x0F, kPictureBytes);
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, kPictureBytes);
}

void BM_CopyWords(benchmark::State& state)
{
    Page from = PatternPage();
    Page to {};
    std::uint16_t const count = kPictureWords;
    for (auto _ : state) {
        CopyWords(StartOf(from), StartOf(to), count);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, kPictureBytes);
}

void BM_PageToScreen(benchmark::State& state)
{
    Page page = PatternPage();
    for (auto _ : state) {
        PageToScreen(page);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, kPictureBytes);
}

// Arg: the fill word; 0x0F0F is one colour, 0x0102 alternating pixels.
void BM_FillWords(benchmark::State& state)
{
    Page page {};
    auto const value = static_cast<std::uint16_t>(state.range(0));
    std::uint16_t const count = kPictureWords;
    for (auto _ : state) {
        FillWords(StartOf(page), value, count);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, kPictureBytes);
}

void BM_ClearPage(benchmark::State& state)
{
    Page page = PatternPage();
    for (auto _ : state) {
        ClearPage(page);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, kPictureBytes);
}

// Two calls per iteration, there and back, so every call finds pixels to change.
void BM_ReplaceColor(benchmark::State& state)
{
    Page page = PatternPage();
    std::uint16_t const a = 95, b = 38;
    for (auto _ : state) {
        ReplaceColor(page, a, b);
        ReplaceColor(page, b, a);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, 2 * kPictureBytes);
}

void BM_ShiftColorRange(benchmark::State& state)
{
    Page page = PatternPage();
    std::uint16_t const low = 32, high = 47, moved_low = 96, moved_high = 111;
    std::int16_t const up = 64, down = -64;
    for (auto _ : state) {
        ShiftColorRange(page, low, high, up);
        ShiftColorRange(page, moved_low, moved_high, down);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, 2 * kPictureBytes);
}

void BM_PutTransparent(benchmark::State& state)
{
    auto const block = CheckerBlock();
    Page page = PatternPage();
    std::int16_t const x = 0, y = 0;
    for (auto _ : state) {
        PutTransparent(ConstByteLocation { block }, StartOf(page), x, y);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, kPictureBytes);
}

void BM_PutBehind(benchmark::State& state)
{
    auto const block = CheckerBlock();
    Page page = PatternPage();
    std::int16_t const x = 0, y = 0;
    for (auto _ : state) {
        PutBehind(ConstByteLocation { block }, StartOf(page), x, y);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state, kPictureBytes);
}

}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_CopyWords);
BENCHMARK(BM_PageToScreen);
BENCHMARK(BM_Memset);
BENCHMARK(BM_FillWords)->Arg(0x0F0F)->Arg(0x0102);
BENCHMARK(BM_ClearPage);
BENCHMARK(BM_ReplaceColor);
BENCHMARK(BM_ShiftColorRange);
BENCHMARK(BM_PutTransparent);
BENCHMARK(BM_PutBehind);

BENCHMARK_MAIN();
