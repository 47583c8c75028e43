// The wide kernels of IndexedToArgb (platform/presenting/indexed_to_argb_p.h), for x86-64 only; each is
// built for its own instruction set and called only when the processor has it.
#include "kestova/platform/presenting/indexed_to_argb_p.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

namespace kestova::platform::argb_p {

namespace {

// The table entries of the eight pixels at `indices`, as one vector. The indices are read as
// four 2-byte pairs, whose low and high bytes the processor takes from the register as they are
// (one load for eight indices, a shift for each pair after the first); written as an array of
// indices, the compiler moved them through vector shuffles and ran 50 % slower. Each entry goes
// from the table straight into its place, a load fused with the insert. No gather: AVX2's
// gather instruction was a third slower than these loads on this kernel's test machine.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i LookUpEight(std::uint8_t const* indices, ArgbTable const& table)
{
    std::uint16_t pairs[4];
    std::memcpy(pairs, indices, sizeof pairs);
    auto const entry = [&](int pixel) {
        std::uint16_t const two = pairs[pixel / 2];
        return static_cast<int>(table[pixel % 2 == 0 ? two & 0xFFu : two >> 8]);
    };
    __m128i low = _mm_cvtsi32_si128(entry(0));
    low = _mm_insert_epi32(low, entry(1), 1);
    low = _mm_insert_epi32(low, entry(2), 2);
    low = _mm_insert_epi32(low, entry(3), 3);
    __m128i high = _mm_cvtsi32_si128(entry(4));
    high = _mm_insert_epi32(high, entry(5), 1);
    high = _mm_insert_epi32(high, entry(6), 2);
    high = _mm_insert_epi32(high, entry(7), 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

}

// 32 pixels a round, four independent vectors of eight, so that the table loads of one overlap
// the inserts of the others (twice as many rounds of 16 ran 5 % slower, 64 no faster).
[[gnu::target("avx2")]] void ConvertAvx2(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_words)
{
    static_assert(kRowBytes % 32 == 0);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t const* indices = screen.data() + RowOffset(y);
        std::uint32_t* row = out + static_cast<std::size_t>(y) * pitch_words;
        for (std::size_t x = 0; x < kRowBytes; x += 32) {
            __m256i const first = LookUpEight(indices + x, table);
            __m256i const second = LookUpEight(indices + x + 8, table);
            __m256i const third = LookUpEight(indices + x + 16, table);
            __m256i const fourth = LookUpEight(indices + x + 24, table);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), first);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x + 8), second);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x + 16), third);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x + 24), fourth);
        }
    }
}

namespace {

// (Shuffles go through their zero-masked forms, whose plain forms start from an undefined
// register that GCC 12 warns about.)
//
// Byte c of every table entry makes plane c, 256 bytes in four registers. A byte permute looks
// up 64 indices in 128 bytes at once (the low 7 bits), so two permutes and a blend on bit 7 give
// one plane's bytes of 64 pixels; unpacks within 16-byte lanes then interleave the four planes
// into words. The unpacks leave lane L of their k-th result with the pixels at 16 L + 4 k to
// 16 L + 4 k + 3, so the indices are first put in the order that makes those the pixels
// 16 k + 4 L to 16 k + 4 L + 3: the k-th result is then output words 16 k to 16 k + 15, in order
// (one permute of the indices in place of a 4 x 4 transpose of lanes, eight shuffles). A plane
// whose 256 bytes are all one value, as alpha is in a window's table, needs no lookup.
template <bool kOneAlpha>
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void ConvertPlanes(ScreenBuffer const& screen, std::uint8_t const (&planes)[4][256], std::uint32_t* out, std::size_t pitch_words)
{
    __m512i quarters[4][4];
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t q = 0; q < 4; ++q)
            quarters[c][q] = _mm512_load_si512(planes[c] + 64 * q);
    __m512i const one_alpha = _mm512_set1_epi8(static_cast<char>(planes[3][0]));
    alignas(64) std::uint8_t order[64];
    for (int l = 0; l < 4; ++l)
        for (int k = 0; k < 4; ++k)
            for (int m = 0; m < 4; ++m)
                order[16 * l + 4 * k + m] = static_cast<std::uint8_t>(16 * k + 4 * l + m);
    __m512i const transposed = _mm512_load_si512(order);

    constexpr std::size_t kPixels = 64; // kRowBytes is five such runs
    static_assert(kRowBytes % kPixels == 0);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t const* indices = screen.data() + RowOffset(y);
        std::uint32_t* row = out + static_cast<std::size_t>(y) * pitch_words;
        for (std::size_t x = 0; x < kRowBytes; x += kPixels) {
            __m512i const index = _mm512_maskz_permutexvar_epi8(~__mmask64 { 0 }, transposed, _mm512_loadu_si512(indices + x));
            __mmask64 const upper = _mm512_movepi8_mask(index);
            __m512i plane[4];
            for (std::size_t c = 0; c < 4; ++c) {
                if (kOneAlpha && c == 3) {
                    plane[c] = one_alpha;
                    continue;
                }
                __m512i const low = _mm512_permutex2var_epi8(quarters[c][0], index, quarters[c][1]);
                __m512i const high = _mm512_permutex2var_epi8(quarters[c][2], index, quarters[c][3]);
                plane[c] = _mm512_mask_blend_epi8(upper, low, high);
            }
            __m512i const low01 = _mm512_unpacklo_epi8(plane[0], plane[1]);
            __m512i const high01 = _mm512_unpackhi_epi8(plane[0], plane[1]);
            __m512i const low23 = _mm512_unpacklo_epi8(plane[2], plane[3]);
            __m512i const high23 = _mm512_unpackhi_epi8(plane[2], plane[3]);
            _mm512_storeu_si512(row + x, _mm512_unpacklo_epi16(low01, low23));
            _mm512_storeu_si512(row + x + 16, _mm512_unpackhi_epi16(low01, low23));
            _mm512_storeu_si512(row + x + 32, _mm512_unpacklo_epi16(high01, high23));
            _mm512_storeu_si512(row + x + 48, _mm512_unpackhi_epi16(high01, high23));
        }
    }
}

}

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void ConvertAvx512(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_words)
{
    alignas(64) std::uint8_t planes[4][256];
    bool one_alpha = true;
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (std::size_t c = 0; c < 4; ++c)
            planes[c][i] = static_cast<std::uint8_t>(table[i] >> (8 * c));
        one_alpha = one_alpha && planes[3][i] == planes[3][0];
    }
    if (one_alpha)
        ConvertPlanes<true>(screen, planes, out, pitch_words);
    else
        ConvertPlanes<false>(screen, planes, out, pitch_words);
}

}

#endif
