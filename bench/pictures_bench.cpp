// Whole-picture copies, fills, recolouring and masked puts, each timed alternately with the C
// library's memcpy or memset of the same 64000 bytes (bench/alternating.h). Pages are made as
// the program makes its own, with std::make_unique.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/alternating.h"
#include "kestova/pages/block_copy.h"
#include "kestova/pages/color_substitution.h"
#include "kestova/pages/image_block.h"
#include "kestova/platform/bios.h"

namespace {

using namespace kestova;
using kestova::bench::CompareAlternately;

constexpr int kCalls = 8;

// A picture of many colours: diagonal bands, so every colour turns up in every few rows.
std::unique_ptr<Page> PatternPage()
{
    auto page = std::make_unique<Page>();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            (*page)[PixelOffset(x, y)] = static_cast<std::uint8_t>(x + 3 * y);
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

// The anchors, on pages of their own.
struct MemcpyAnchor {
    std::unique_ptr<Page> from = PatternPage();
    std::unique_ptr<Page> to = std::make_unique<Page>();
    void operator()() const { std::memcpy(to->data(), from->data(), kPictureBytes); }
};
struct MemsetAnchor {
    std::unique_ptr<Page> page = std::make_unique<Page>();
    void operator()() const { std::memset(page->data(), 0x0F, kPictureBytes); }
};

void BM_CopyWords(benchmark::State& state)
{
    auto from = PatternPage();
    auto to = std::make_unique<Page>();
    std::uint16_t const count = kPictureWords;
    CompareAlternately(state, MemcpyAnchor {}, [&] { CopyWords(StartOf(*from), StartOf(*to), count); }, kCalls);
}

void BM_PageToScreen(benchmark::State& state)
{
    auto page = PatternPage();
    CompareAlternately(state, MemcpyAnchor {}, [&] { PageToScreen(*page); }, kCalls);
}

// Arg: the fill word; 0x0F0F is one colour, 0x0102 alternating pixels.
void BM_FillWords(benchmark::State& state)
{
    auto page = std::make_unique<Page>();
    auto const value = static_cast<std::uint16_t>(state.range(0));
    std::uint16_t const count = kPictureWords;
    CompareAlternately(state, MemsetAnchor {}, [&] { FillWords(StartOf(*page), value, count); }, kCalls);
}

void BM_ClearPage(benchmark::State& state)
{
    auto page = PatternPage();
    CompareAlternately(state, MemsetAnchor {}, [&] { ClearPage(*page); }, kCalls);
}

// Every call finds pixels to change: the calls go there and back by turns.
void BM_ReplaceColor(benchmark::State& state)
{
    auto page = PatternPage();
    std::uint16_t a = 95, b = 38;
    CompareAlternately(state, MemcpyAnchor {}, [&] {
        ReplaceColor(*page, a, b);
        std::swap(a, b);
    }, kCalls);
}

void BM_ShiftColorRange(benchmark::State& state)
{
    auto page = PatternPage();
    std::uint16_t low = 32, high = 47, other_low = 96, other_high = 111;
    std::int16_t amount = 64;
    CompareAlternately(state, MemcpyAnchor {}, [&] {
        ShiftColorRange(*page, low, high, amount);
        std::swap(low, other_low);
        std::swap(high, other_high);
        amount = static_cast<std::int16_t>(-amount);
    }, kCalls);
}

// The same recolouring on a run that starts one byte past a page's start: a caller's buffer at
// the worst alignment.
void BM_ReplaceColorRun_Offset1(benchmark::State& state)
{
    auto page = PatternPage();
    std::uint16_t a = 95, b = 38;
    std::uint16_t const count = kPictureBytes - 64;
    CompareAlternately(state, MemcpyAnchor {}, [&] {
        ReplaceColorRun(ByteLocation { *page, 1 }, a, b, count);
        std::swap(a, b);
    }, kCalls);
}

void BM_PutTransparent(benchmark::State& state)
{
    auto const block = CheckerBlock();
    auto page = PatternPage();
    std::int16_t const x = 0, y = 0;
    CompareAlternately(state, MemcpyAnchor {}, [&] { PutTransparent(ConstByteLocation { block }, StartOf(*page), x, y); }, kCalls);
}

void BM_PutBehind(benchmark::State& state)
{
    auto const block = CheckerBlock();
    auto page = PatternPage();
    std::int16_t const x = 0, y = 0;
    CompareAlternately(state, MemcpyAnchor {}, [&] { PutBehind(ConstByteLocation { block }, StartOf(*page), x, y); }, kCalls);
}

}

using kestova::bench::Compared;

BENCHMARK(BM_CopyWords)->Apply(Compared);
BENCHMARK(BM_PageToScreen)->Apply(Compared);
BENCHMARK(BM_FillWords)->Arg(0x0F0F)->Arg(0x0102)->Apply(Compared);
BENCHMARK(BM_ClearPage)->Apply(Compared);
BENCHMARK(BM_ReplaceColor)->Apply(Compared);
BENCHMARK(BM_ShiftColorRange)->Apply(Compared);
BENCHMARK(BM_ReplaceColorRun_Offset1)->Apply(Compared);
BENCHMARK(BM_PutTransparent)->Apply(Compared);
BENCHMARK(BM_PutBehind)->Apply(Compared);

BENCHMARK_MAIN();
