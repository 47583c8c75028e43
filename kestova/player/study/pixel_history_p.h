// The kernels of PixelHistory (player/study/pixel_history.h) by instruction set: the widest
// the processor has is used; tests try each one it has. Portable compares 64-bit words, in plain
// C++; Vector128 16 bytes at a time, where the target's base has a vector unit (every x86-64).
#pragma once

#include "kestova/platform/language_standard.h"

#include <span>

namespace kestova::platform::history_p {

enum class Kernel { Portable, Vector128, Avx2, Avx512 };

// The kernels this processor can run, narrowest first.
std::span<Kernel const> AvailableKernels();
// The kernel in use from now on, for every history (one of AvailableKernels()).
void UseKernel(Kernel kernel);
// Its name in tests and benchmarks.
char const* KernelName(Kernel kernel);

}
