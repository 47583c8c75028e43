#include "pages/color_substitution.h"

#include <cstring>
#include <span>

namespace kestova {

namespace {

// Pixels are examined in chunks: the chunk is rewritten into a local copy, branch-free so the
// compiler can vectorise it, and stored back only when one of its pixels changed. Results are
// those of the byte-by-byte walk, since each pixel depends on its own value alone.
constexpr std::size_t kChunkBytes = 32;

template <typename Recolor>
void RecolorRun(std::span<std::uint8_t> run, Recolor recolor)
{
    std::uint8_t* bytes = run.data();
    std::size_t const size = run.size();
    std::size_t i = 0;
    for (; i + kChunkBytes <= size; i += kChunkBytes) {
        std::uint8_t before[kChunkBytes];
        std::uint8_t after[kChunkBytes];
        std::memcpy(before, bytes + i, kChunkBytes);
        std::uint8_t changed = 0; // the OR of every pixel's change: 0 when none changed
        for (std::size_t j = 0; j < kChunkBytes; ++j) {
            after[j] = recolor(before[j]);
            changed |= static_cast<std::uint8_t>(after[j] ^ before[j]);
        }
        if (changed != 0)
            std::memcpy(bytes + i, after, kChunkBytes);
    }
    for (; i < size; ++i) {
        std::uint8_t const after = recolor(bytes[i]);
        if (after != bytes[i])
            bytes[i] = after;
    }
}

std::uint8_t LowByte(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

void Replace(std::span<std::uint8_t> run, std::uint8_t old_color, std::uint8_t new_color)
{
    if (old_color == new_color)
        return;
    RecolorRun(run, [old_color, new_color](std::uint8_t p) { return p == old_color ? new_color : p; });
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
    // p lies in [first, last] exactly when p - first, wrapped to a byte, is at most the width.
    std::uint8_t const span = static_cast<std::uint8_t>(last - first);
    std::uint8_t const add = static_cast<std::uint8_t>(static_cast<std::uint16_t>(amount) & 0xFF);
    RecolorRun(page, [first, span, add](std::uint8_t p) {
        bool const inside = static_cast<std::uint8_t>(p - first) <= span;
        return inside ? static_cast<std::uint8_t>(p + add) : p;
    });
}

}
