// The kernels of PixelHistory (player/study/pixel_history.h) by instruction set: the widest
// the processor has is used; tests try each one it has. Portable compares 64-bit words, in plain
// C++; Vector128 16 bytes at a time, where the target's base has a vector unit (every x86-64).
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include "kestova/platform/processor_features.h"

namespace kestova::player::history_p {

// The kernels this processor runs; the widest is used unless a test or benchmark says otherwise.
KernelChoice const& Kernels();
// The kernel in use from now on, for every history (one of Kernels()).
void UseKernel(Kernel kernel);

}
