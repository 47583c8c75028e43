/*
 * Checks how the kernels a room lists are narrowed down to those a processor can run. The
 * processors are made up from feature flags, so the result does not depend on the machine running
 * the test, and the lists are compared as strings of names, which pins their order as well as
 * their content.
 */
#include "kestova/platform/processor_features.h"

#include <gtest/gtest.h>

#include <string>

namespace kestova::platform {
namespace {

// Joins the names with single spaces, without one at either end, to match the table's strings; an
// empty list gives an empty string.
std::string Names(std::span<Kernel const> kernels)
{
    std::string names;
    for (Kernel const kernel : kernels)
        names += std::string(names.empty() ? "" : " ") + KernelName(kernel);
    return names;
}

// What a room gets of the kernels it has on processors of each kind: only those the processor
// runs, narrowest first whatever order the room lists them in, and the widest of them in use.
TEST(KernelChoice, ARoomGetsTheKernelsItHasThatTheProcessorRuns)
{
#if !defined(__x86_64__) || !KESTOVA_VECTOR128
    GTEST_SKIP() << "the processors of the table are x86-64 ones";
#else
    ProcessorFeatures const none {}, avx2 { true, false, false }, avx512 { true, true, false }, vbmi { true, true, true };
    struct Case {
        char const* what;
        // The list's backing array lives as long as the table only because Case is an aggregate;
        // with a constructor taking the list, it would be gone before the loop reads it.
        std::initializer_list<Kernel> room_has;
        ProcessorFeatures features;
        Avx512Needs needs;
        char const* available;
    };
    Case const cases[] = {
        { "no wide instructions", { Kernel::Portable, Kernel::Avx2, Kernel::Avx512 }, none, Avx512Needs::FAndBw, "Portable" },
        { "AVX2 only", { Kernel::Portable, Kernel::Avx2, Kernel::Avx512 }, avx2, Avx512Needs::FAndBw, "Portable Avx2" },
        { "AVX-512 BW", { Kernel::Portable, Kernel::Avx2, Kernel::Avx512 }, avx512, Avx512Needs::FAndBw, "Portable Avx2 Avx512" },
        { "AVX-512 BW for a kernel that needs VBMI", { Kernel::Portable, Kernel::Avx2, Kernel::Avx512 }, avx512, Avx512Needs::Vbmi, "Portable Avx2" },
        { "VBMI for a kernel that needs it", { Kernel::Portable, Kernel::Avx2, Kernel::Avx512 }, vbmi, Avx512Needs::Vbmi, "Portable Avx2 Avx512" },
        { "every vector kernel, listed widest first", { Kernel::Avx512, Kernel::Avx2, Kernel::Vector128, Kernel::Portable }, vbmi, Avx512Needs::FAndBw,
            "Portable Vector128 Avx2 Avx512" },
        { "the base vectors on any x86-64", { Kernel::Portable, Kernel::Vector128, Kernel::Avx512 }, none, Avx512Needs::FAndBw, "Portable Vector128" },
        { "a room without an AVX2 kernel", { Kernel::Portable, Kernel::Avx512 }, vbmi, Avx512Needs::FAndBw, "Portable Avx512" },
        { "a room that names no portable kernel still has it", { Kernel::Avx2 }, none, Avx512Needs::FAndBw, "Portable" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        KernelChoice const choice(c.room_has, c.features, c.needs);
        EXPECT_EQ(Names(choice.available()), c.available);
        // The list runs from narrowest to widest, so its last entry must be the one in use.
        // Portable is there even when the room leaves it out, so back() has an entry to return.
        EXPECT_EQ(choice.widest(), choice.available().back());
    }
#endif
}

}
}
