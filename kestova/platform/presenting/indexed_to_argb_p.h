// Private to platform/ (and its tests and benchmarks): the kernels behind IndexedToArgb. All
// of them write the same words, the table entry of each pixel; the wide ones exist because
// the processor's table loads, one per pixel, limit the plain one.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>

#include "kestova/platform/presenting/indexed_to_argb.h"

namespace kestova::platform::argb_p {

enum class Kernel {
    Plain,      // one table load and one 4-byte store per pixel; every target
    Avx2,       // table loads gathered into 32-byte stores of 8 pixels (x86-64 with AVX2)
    Avx512Vbmi, // the table as four 256-byte planes looked up 64 pixels at a time with byte
                // permutes (x86-64 with AVX-512 BW and VBMI)
};

// Whether this build and this processor run the kernel.
bool Runs(Kernel kernel);

// The fastest kernel that runs here, chosen once.
Kernel Fastest();

// IndexedToArgb through the given kernel, which must run here.
void Convert(Kernel kernel, ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes);

// The wide kernels, defined only on x86-64 (platform/presenting/indexed_to_argb_x86.cpp).
void ConvertAvx2(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_words);
void ConvertAvx512Vbmi(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_words);

}
