// Private to platform/ (and its tests and benchmarks): the kernels behind CrtLook::draw. All of
// them write the same words as the portable one, which is the reference; the wide ones do the two
// blends (each row across the width, then two rows into each output row) on 32 or 64 bytes at
// once with byte multiply-adds.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>

#include "kestova/platform/presenting/crt_look.h"
#include "kestova/platform/processor_features.h"

namespace kestova::platform::crt_p {

// Portable one pixel at a time, Avx2 and Avx512 32 and 64 bytes at a time. The kernels that run
// here; CrtLook::draw uses the widest.
KernelChoice const& Kernels();

// CrtLook::draw through the given kernel, which must run here.
void Draw(Kernel kernel, CrtLook& look, ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes);

// The two passes, each over what the look's plan names. `source` is the picture in the look's
// colours, `lines` kHeight rows of `width` words; the output rows begin `pitch_words` apart.
struct Passes {
    std::uint32_t const* nearest;
    std::uint32_t const* neighbour;
    std::uint8_t const* column_weights;
    CrtLook::Row const* rows;
    std::uint16_t const* rows_used;
    std::size_t rows_used_count;
    int width;
    int height;
    std::uint32_t const* source;
    std::uint32_t* lines;
    std::uint32_t* out;
    std::size_t pitch_words;
};

// One pixel of each pass, as every kernel computes it (the wide ones for their last pixels).
inline std::uint32_t SpreadPixel(Passes const& p, std::uint32_t const* source_row, std::size_t x)
{
    std::uint32_t const a = source_row[p.nearest[x]], b = source_row[p.neighbour[x]];
    std::uint8_t const* weights = p.column_weights + 8 * x;
    std::uint32_t word = 0;
    for (int byte = 0; byte < 4; ++byte) {
        std::uint32_t const va = (a >> (8 * byte)) & 0xFF, vb = (b >> (8 * byte)) & 0xFF;
        word |= ((va * weights[2 * byte] + vb * weights[2 * byte + 1] + 64) >> 7) << (8 * byte);
    }
    return word;
}

inline std::uint32_t BlendPixel(std::uint32_t upper, std::uint32_t lower, CrtLook::Row const& row)
{
    std::uint32_t word = 0xFF000000u;
    for (int byte = 0; byte < 3; ++byte) {
        std::uint32_t const va = (upper >> (8 * byte)) & 0xFF, vb = (lower >> (8 * byte)) & 0xFF;
        word |= ((va * row.upper_weight + vb * row.lower_weight + 64) >> 7) << (8 * byte);
    }
    return word;
}

// Defined only on x86-64 (platform/presenting/crt_look_x86.cpp).
void PassesAvx2(Passes const& passes);
void PassesAvx512(Passes const& passes);

}
