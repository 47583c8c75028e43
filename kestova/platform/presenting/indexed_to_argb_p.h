// Private to platform/ (and its tests and benchmarks): the kernels behind IndexedToArgb. All
// of them write the same words, the table entry of each pixel; the wide ones exist because
// the processor's table loads, one per pixel, limit the portable one.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>

#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/platform/processor_features.h"

namespace kestova::platform::argb_p {

// Portable: one table load and one 4-byte store per pixel. Avx2: table loads gathered into
// 32-byte stores of 8 pixels. Avx512: the table as four 256-byte planes looked up 64 pixels at a
// time with byte permutes, so it needs VBMI too. Those that run here; IndexedToArgb uses the
// widest.
KernelChoice const& Kernels();

// IndexedToArgb through the given kernel, which must run here.
void Convert(Kernel kernel, ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes);

// The wide kernels, defined only on x86-64 (platform/presenting/indexed_to_argb_x86.cpp).
void ConvertAvx2(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_words);
void ConvertAvx512(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_words);

}
