// KESTOVA_WIDE_KERNEL marks a byte kernel that gains from wide vector stores. On x86-64 it is
// built twice, with AVX2 and without, and the loader picks the one the processor runs; other
// targets (WebAssembly among them) build it once.
#pragma once

#include "kestova/platform/language_standard.h"

#if defined(__x86_64__)
#define KESTOVA_WIDE_KERNEL [[gnu::target_clones("avx2", "default")]]
#else
#define KESTOVA_WIDE_KERNEL
#endif
