/*
 * Widens a 256-colour palette into ready-made 32-bit words once, so that converting a picture is
 * only a table lookup per pixel. IndexedToArgb takes the widest kernel from Kernels() and hands it
 * to Convert, which turns the byte pitch into words and dispatches. The kernels copy table words
 * unchanged, so the table alone decides the pixel format.
 */
#include "kestova/platform/presenting/indexed_to_argb.h"

#include <cassert>
#include <cstring>

#include "kestova/platform/presenting/indexed_to_argb_p.h"
#include "kestova/platform/processor_features.h"

namespace kestova::platform {

ArgbTable BuildArgbTable(ColorTable const& colors_vga6)
{
    ArgbTable table {};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = ArgbOf(colors_vga6, i);
    return table;
}

ArgbTable BuildRgbaTable(ColorTable const& colors_vga6)
{
    ArgbTable table {};
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Copied as bytes, not built by shifts, so red comes first in memory whatever the
        // machine's byte order; on a little-endian one the word reads 0xAABBGGRR.
        std::uint8_t const bytes[4] = { WidenVga6(colors_vga6[i * 3]), WidenVga6(colors_vga6[i * 3 + 1]), WidenVga6(colors_vga6[i * 3 + 2]), 255 };
        std::memcpy(&table[i], bytes, sizeof bytes);
    }
    return table;
}

namespace argb_p {

namespace {

// Needs kRowBytes to be a multiple of 8, since there is no tail loop. Words between a row's end
// and the next pitch stay untouched.
void ConvertPortable(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_words)
{
    std::uint8_t const* source = screen.data();
    for (int y = 0; y < kHeight; ++y) {
        std::uint32_t* row = out + static_cast<std::size_t>(y) * pitch_words;
        std::uint8_t const* indices = source + RowOffset(y);
        // Eight table loads before eight stores: the stores cannot alias the table in the
        // compiler's eyes, so it need not reload between them.
        for (std::size_t x = 0; x < kRowBytes; x += 8) {
            std::uint32_t const a = table[indices[x]], b = table[indices[x + 1]];
            std::uint32_t const c = table[indices[x + 2]], d = table[indices[x + 3]];
            std::uint32_t const e = table[indices[x + 4]], f = table[indices[x + 5]];
            std::uint32_t const g = table[indices[x + 6]], h = table[indices[x + 7]];
            row[x] = a;
            row[x + 1] = b;
            row[x + 2] = c;
            row[x + 3] = d;
            row[x + 4] = e;
            row[x + 5] = f;
            row[x + 6] = g;
            row[x + 7] = h;
        }
    }
}

}

KernelChoice const& Kernels()
{
    // With Vbmi required, a processor that has only AVX-512 F and BW falls back to Avx2 here.
    static KernelChoice const kernels({ Kernel::Portable, Kernel::Avx2, Kernel::Avx512 }, Avx512Needs::Vbmi);
    return kernels;
}

void Convert(Kernel kernel, ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes)
{
    // The kernels step in whole words, so a remainder lost in the division below would skew every
    // row after the first.
    assert(pitch_bytes >= kRowBytes * 4 && pitch_bytes % 4 == 0);
    assert(Kernels().runs(kernel));
    std::size_t const pitch_words = pitch_bytes / 4;
    switch (kernel) {
#if defined(__x86_64__)
    case Kernel::Avx2:
        ConvertAvx2(screen, table, out, pitch_words);
        return;
    case Kernel::Avx512:
        ConvertAvx512(screen, table, out, pitch_words);
        return;
#endif
    // Portable lands here.
    default:
        ConvertPortable(screen, table, out, pitch_words);
        return;
    }
}

}

void IndexedToArgb(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes)
{
    argb_p::Convert(argb_p::Kernels().widest(), screen, table, out, pitch_bytes);
}

}
