#include "kestova/pages/color_substitution.h"

#include <span>

#include "kestova/pages/wide_kernel.h"

namespace kestova {

namespace {

// Every byte of the run goes through the rule once, against its value before the call. The
// loops are branch-free and in place so that the compiler vectorises them: they store every
// byte, changed or not, which no one can tell from a store of only the changed ones (the
// routines run to completion before anything is presented). Fixed-size chunks let the loops
// vectorise at -O2; the rule is inlined into each kernel.
constexpr std::size_t kChunkBytes = 64;

template <typename Recolor>
[[gnu::always_inline]] inline void RecolorBytes(std::uint8_t* bytes, std::size_t size, Recolor recolor)
{
    std::size_t i = 0;
    for (; i + kChunkBytes <= size; i += kChunkBytes) {
        for (std::size_t j = 0; j < kChunkBytes; ++j)
            bytes[i + j] = recolor(bytes[i + j]);
    }
    for (; i < size; ++i)
        bytes[i] = recolor(bytes[i]);
}

// The kernels are built for AVX2 as well as the baseline and chosen when the program loads:
// the baseline's 16-byte vectors reach only about a third of the C library's memcpy speed.
KESTOVA_WIDE_KERNEL void ReplaceBytes(std::uint8_t* bytes, std::size_t size, std::uint8_t old_color, std::uint8_t new_color)
{
    RecolorBytes(bytes, size, [old_color, new_color](std::uint8_t p) { return p == old_color ? new_color : p; });
}

// p lies in [first, first + width] exactly when p - first, wrapped to a byte, is at most width.
KESTOVA_WIDE_KERNEL void ShiftBytes(std::uint8_t* bytes, std::size_t size, std::uint8_t first, std::uint8_t width, std::uint8_t add)
{
    RecolorBytes(bytes, size, [first, width, add](std::uint8_t p) {
        bool const inside = static_cast<std::uint8_t>(p - first) <= width;
        return inside ? static_cast<std::uint8_t>(p + add) : p;
    });
}

std::uint8_t LowByte(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

void Replace(std::span<std::uint8_t> run, std::uint8_t old_color, std::uint8_t new_color)
{
    if (old_color != new_color)
        ReplaceBytes(run.data(), run.size(), old_color, new_color);
}

}

void ReplaceColorRun(ByteLocation const& at, std::uint16_t const& old_color, std::uint16_t const& new_color, std::uint16_t const& count)
{
    Replace(at.run(count), LowByte(old_color), LowByte(new_color));
}

void ReplaceColor(Page& page, std::uint16_t const& old_color, std::uint16_t const& new_color)
{
    Replace(page, LowByte(old_color), LowByte(new_color));
}

void ShiftColorRange(Page& page, std::uint16_t const& low, std::uint16_t const& high, std::int16_t const& amount)
{
    std::uint8_t const first = LowByte(low);
    std::uint8_t const last = LowByte(high);
    if (first > last)
        return;
    auto const add = static_cast<std::uint8_t>(static_cast<std::uint16_t>(amount) & 0xFF);
    if (add != 0)
        ShiftBytes(page.data(), page.size(), first, static_cast<std::uint8_t>(last - first), add);
}

}
