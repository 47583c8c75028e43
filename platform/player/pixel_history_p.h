// The kernels of PixelHistory (platform/player/pixel_history.h) by instruction set: the widest
// the processor has is used; tests try each one it has.
#pragma once

#include <span>

namespace kestova::platform::history_p {

enum class Kernel { Portable, Avx2, Avx512 };

// The kernels this processor can run, narrowest first.
std::span<Kernel const> AvailableKernels();
// The kernel in use from now on, for every history (one of AvailableKernels()).
void UseKernel(Kernel kernel);

}
