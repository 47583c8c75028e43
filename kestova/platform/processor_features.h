// The vector instructions this processor has, asked once by every kernel that picks its widest
// variant at run time. On other architectures none.
#pragma once

#include "kestova/platform/language_standard.h"

namespace kestova::platform {

struct ProcessorFeatures {
    bool avx2 = false;
    bool avx512bw = false;   // AVX-512 F and BW
    bool avx512vbmi = false; // and VBMI
};

inline ProcessorFeatures const& ThisProcessor()
{
    static ProcessorFeatures const features = [] {
        ProcessorFeatures f;
#if defined(__x86_64__)
        f.avx2 = __builtin_cpu_supports("avx2");
        f.avx512bw = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
        f.avx512vbmi = f.avx512bw && __builtin_cpu_supports("avx512vbmi");
#endif
        return f;
    }();
    return features;
}

}
