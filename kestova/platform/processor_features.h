// The vector instructions this processor has, and the one choice of kernel that every room with
// kernels by instruction set makes from them: each room lists the kernels it has, and uses the
// widest of them that this build and this processor run (tests and benchmarks try each one).
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

// Where the target's base has 16-byte vectors (SSE2 on every x86-64, NEON, the browser's SIMD
// when built for it): a Vector128 kernel is built and always runs.
#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)
#define KESTOVA_VECTOR128 1
#endif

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

// A kernel by the instructions it is written for, narrowest first. Portable is plain C++;
// Vector128 the target's base vectors (KESTOVA_VECTOR128); Avx2 and Avx512 (F and BW) x86-64 only.
enum class Kernel { Portable, Vector128, Avx2, Avx512 };

// Its name in tests and benchmarks: "Portable", "Vector128", "Avx2", "Avx512".
inline char const* KernelName(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Portable:
        return "Portable";
    case Kernel::Vector128:
        return "Vector128";
    case Kernel::Avx2:
        return "Avx2";
    case Kernel::Avx512:
        return "Avx512";
    }
    return "?";
}

// What a room's Avx512 kernel needs besides F and BW.
enum class Avx512Needs { FAndBw, Vbmi };

// Whether this build has code for `kernel`'s instructions and `features` has them (off x86-64
// only the base vectors count).
constexpr bool KernelRuns(Kernel kernel, [[maybe_unused]] ProcessorFeatures const& features, [[maybe_unused]] Avx512Needs needs = Avx512Needs::FAndBw)
{
    switch (kernel) {
    case Kernel::Portable:
        return true;
    case Kernel::Vector128:
#if KESTOVA_VECTOR128
        return true;
#else
        return false;
#endif
    case Kernel::Avx2:
#if defined(__x86_64__)
        return features.avx2;
#else
        return false;
#endif
    case Kernel::Avx512:
#if defined(__x86_64__)
        return needs == Avx512Needs::Vbmi ? features.avx512vbmi : features.avx512bw;
#else
        return false;
#endif
    }
    return false;
}

// The kernels of one room that run here, narrowest first, Portable always among them.
class KernelChoice {
public:
    // `room_has`: the room's kernels, Portable among them; the processor's features, by default
    // this one's.
    KernelChoice(std::initializer_list<Kernel> room_has, Avx512Needs needs = Avx512Needs::FAndBw)
        : KernelChoice(room_has, ThisProcessor(), needs)
    {
    }
    constexpr KernelChoice(std::initializer_list<Kernel> room_has, ProcessorFeatures const& features, Avx512Needs needs = Avx512Needs::FAndBw)
    {
        // Widest last, whatever order the room names them in.
        for (Kernel const kernel : { Kernel::Portable, Kernel::Vector128, Kernel::Avx2, Kernel::Avx512 }) {
            bool listed = kernel == Kernel::Portable;
            for (Kernel const has : room_has)
                listed = listed || has == kernel;
            if (listed && KernelRuns(kernel, features, needs))
                m_available[m_count++] = kernel;
        }
    }

    constexpr std::span<Kernel const> available() const { return { m_available.data(), m_count }; }
    constexpr bool runs(Kernel kernel) const
    {
        for (Kernel const k : available())
            if (k == kernel)
                return true;
        return false;
    }
    // The kernel a room uses.
    constexpr Kernel widest() const { return m_available[m_count - 1]; }

private:
    std::array<Kernel, 4> m_available {};
    std::size_t m_count = 0;
};

}
