/*
 * Gives each pixel a 16-bit name, the position of a change (frame and writer) in m_changes, so
 * that marking a changed pixel stores two bytes and not a whole record. mark() and frame() both go
 * through take(), which gets a name from name_for() and lets a kernel compare the new picture with
 * a kept one, copy it there and write the name where they differ. When markers split a frame, the
 * pieces build up in m_drawn while m_shown stays the last frame's picture until frame() settles
 * the names. The kernel is one choice shared by all histories.
 */
#include "kestova/platform/player/pixel_history.h"

#include <vector>

#include "kestova/platform/player/pixel_history_p.h"
#include "kestova/platform/processor_features.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kestova::platform {

namespace {

// The wide kernels take a line as two 32-byte vectors or as one 64-bit mask, so they rely on 64
// pixels to a line. The assertion keeps the last line whole: no load or store runs past the
// picture.
constexpr std::size_t kLine = PixelHistory::kLinePixels;
static_assert(kPictureBytes % kLine == 0);
using Name = std::uint16_t;

// Every changed pixel of `now` taken into `shown`, naming `name`; whether any. Eight pixels
// are compared at a time.
bool TakeChangesPortable(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
    bool any = false;
    for (std::size_t start = 0; start < kPictureBytes; start += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, now + start, 8);
        std::memcpy(&y, shown + start, 8);
        if (x == y)
            continue;
        std::memcpy(shown + start, now + start, 8);
        // Each turn names one differing byte and clears it from `d`. With the lowest differing bit
        // at 20, the pixel is 20 / 8 = 2, and 20 & ~7 = 16 clears bits 16 to 23, so further
        // differing bits of that byte do not name it again. The lowest byte is the first pixel in
        // little-endian order.
        for (std::uint64_t d = x ^ y; d != 0; d &= ~(std::uint64_t { 0xFF } << (std::countr_zero(d) & ~7)))
            names[start + static_cast<std::size_t>(std::countr_zero(d) / 8)] = name;
        any = true;
    }
    return any;
}

#if defined(__x86_64__)
[[gnu::target("avx2"), gnu::always_inline]] inline void TakeLineAvx2(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
    // The comparison is kept here because `shown` is overwritten in the same loop, before the
    // names are written. Each byte is 0xFF for an equal pixel and 0 for a changed one.
    alignas(32) std::uint8_t same[kLine];
    for (std::size_t h = 0; h < kLine; h += 32) {
        __m256i const n = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(now + h));
        __m256i const s = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(shown + h));
        _mm256_store_si256(reinterpret_cast<__m256i*>(same + h), _mm256_cmpeq_epi8(n, s));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(shown + h), n);
    }
    __m256i const fresh = _mm256_set1_epi16(static_cast<short>(name));
    for (std::size_t q = 0; q < kLine; q += 16) {
        // Sign extension turns 0xFF into 0xFFFF, so the blend, which picks byte by byte, keeps
        // both bytes of an unchanged pixel's name. A changed pixel's 0 takes both bytes of
        // `fresh`.
        __m256i const keep = _mm256_cvtepi8_epi16(_mm_load_si128(reinterpret_cast<__m128i const*>(same + q)));
        auto* const at = reinterpret_cast<__m256i*>(names + q);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(fresh, _mm256_loadu_si256(at), keep));
    }
}

[[gnu::target("avx2")]] bool TakeChangesAvx2(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
    bool any = false;
    for (std::size_t start = 0; start < kPictureBytes; start += kLine) {
        auto const* x = reinterpret_cast<__m256i const*>(now + start);
        auto const* y = reinterpret_cast<__m256i const*>(shown + start);
        // Zero only if both 32-byte halves are equal, so one test passes over an unchanged line
        // without writing anything.
        __m256i const d = _mm256_or_si256(_mm256_xor_si256(_mm256_loadu_si256(x), _mm256_loadu_si256(y)),
            _mm256_xor_si256(_mm256_loadu_si256(x + 1), _mm256_loadu_si256(y + 1)));
        if (_mm256_testz_si256(d, d))
            continue;
        TakeLineAvx2(now + start, shown + start, names + start, name);
        any = true;
    }
    return any;
}

// With AVX-512 a line is one comparison giving the changed pixels as a mask, and the names are
// stored masked by it.
[[gnu::target("avx512f,avx512bw")]] bool TakeChangesAvx512(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
    __m512i const fresh = _mm512_set1_epi16(static_cast<short>(name));
    std::uint64_t any = 0;
    for (std::size_t start = 0; start < kPictureBytes; start += kLine) {
        __m512i const pixels = _mm512_loadu_si512(now + start);
        __mmask64 const changed = _mm512_cmpneq_epi8_mask(pixels, _mm512_loadu_si512(shown + start));
        if (changed == 0)
            continue;
        _mm512_storeu_si512(shown + start, pixels);
        // A vector holds 32 names, so the 64 mask bits are stored in two halves. Pixel 40 of the
        // line is bit 8 of the upper half, which writes names[start + 32 + 8].
        _mm512_mask_storeu_epi16(names + start, static_cast<__mmask32>(changed), fresh);
        _mm512_mask_storeu_epi16(names + start + 32, static_cast<__mmask32>(changed >> 32), fresh);
        any |= changed;
    }
    return any != 0;
}

// The reverse of taking changes: the mask marks equal pixels, and only their names are
// overwritten, from `before`.
[[gnu::target("avx512f,avx512bw")]] void KeepUnchangedAvx512(std::uint8_t const* now, std::uint8_t const* shown, Name* names, Name const* before)
{
    for (std::size_t start = 0; start < kPictureBytes; start += kLine) {
        __mmask64 const same = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(now + start), _mm512_loadu_si512(shown + start));
        _mm512_mask_storeu_epi16(names + start, static_cast<__mmask32>(same), _mm512_loadu_si512(before + start));
        _mm512_mask_storeu_epi16(names + start + 32, static_cast<__mmask32>(same >> 32), _mm512_loadu_si512(before + start + 32));
    }
}

#endif

using history_p::Kernel;

// Built at the first call, so the list is ready when g_kernel below is initialised from it. The
// order matters: back() has to be the widest kernel.
std::vector<Kernel> const& Kernels()
{
    static std::vector<Kernel> const kernels = [] {
        std::vector<Kernel> list { Kernel::Portable };
#if defined(__x86_64__)
        if (ThisProcessor().avx2)
            list.push_back(Kernel::Avx2);
        if (ThisProcessor().avx512bw)
            list.push_back(Kernel::Avx512);
#endif
        return list;
    }();
    return kernels;
}

Kernel g_kernel = Kernels().back();

bool TakeChanges(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
#if defined(__x86_64__)
    if (g_kernel == Kernel::Avx512)
        return TakeChangesAvx512(now, shown, names, name);
    if (g_kernel == Kernel::Avx2)
        return TakeChangesAvx2(now, shown, names, name);
#endif
    return TakeChangesPortable(now, shown, names, name);
}


// Pixels of `now` as they are in `shown` take back their names of `before`.
void KeepUnchanged(std::uint8_t const* now, std::uint8_t const* shown, Name* names, Name const* before)
{
#if defined(__x86_64__)
    if (g_kernel == Kernel::Avx512)
        return KeepUnchangedAvx512(now, shown, names, before);
#endif
    // Serves the AVX2 choice as well as the portable one.
    for (std::size_t i = 0; i < kPictureBytes; ++i)
        if (now[i] == shown[i])
            names[i] = before[i];
}

}

namespace history_p {

std::span<Kernel const> AvailableKernels() { return Kernels(); }

void UseKernel(Kernel kernel) { g_kernel = kernel; }

}

PixelHistory::PixelHistory()
    : m_names(kPictureBytes, kNever)
    , m_names_shown(kPictureBytes, kNever)
{
}

// m_drawn and m_names_shown can keep old contents: with m_marked_since_frame false, the next
// mark() fills both before they are read. The names and m_changes are cleared together, since a
// name means nothing without its entry.
void PixelHistory::reset()
{
    m_shown.fill(0);
    m_marked_since_frame = false;
    m_writer = kNoWriter;
    std::fill(m_names.begin(), m_names.end(), kNever);
    m_changes.clear();
    m_colors.fill(0);
    m_before_screen.fill(0);
    m_before_colors.fill(0);
    m_on_view_frame.reset();
}

// Drops the changes that no pixel names and numbers the rest by first appearance in the picture.
// If the pixels name 3, 1, 3, then 3 becomes 0 and 1 stays 1, and `kept` holds the old entries 3
// and 1 in that order.
void PixelHistory::renumber()
{
    std::vector<Name> to(m_changes.size(), kNever);
    std::vector<Change> kept;
    for (Name& name : m_names) {
        if (name == kNever)
            continue;
        if (to[name] == kNever) {
            to[name] = static_cast<Name>(kept.size());
            kept.push_back(m_changes[name]);
        }
        name = to[name];
    }
    m_changes = std::move(kept);
}

// Only the last entry is compared, so writers A, B, A within one frame make three entries, while A
// twice in a row shares one.
PixelHistory::Name PixelHistory::name_for(std::uint64_t frame, std::uint32_t writer)
{
    if (!m_changes.empty() && m_changes.back().frame == frame && m_changes.back().writer == writer)
        return static_cast<Name>(m_changes.size() - 1);
    // Every pixel naming another change leaves at least one name free.
    if (m_changes.size() == kNames)
        renumber();
    m_changes.push_back({ frame, writer });
    return static_cast<Name>(m_changes.size() - 1);
}

void PixelHistory::take(ScreenBuffer const& screen, ScreenBuffer& kept, std::uint64_t frame, std::uint32_t writer)
{
    // A name for these changes, given back when there are none.
    bool const fresh = m_changes.empty() || m_changes.back().frame != frame || m_changes.back().writer != writer;
    // `fresh` has to be worked out before this call, which may add the very entry it asks about.
    // An entry that was there already is not removed, as pixels may name it.
    Name const name = name_for(frame, writer);
    if (!TakeChanges(screen.data(), kept.data(), m_names.data(), name) && fresh)
        m_changes.pop_back();
}

void PixelHistory::mark(ScreenBuffer const& screen, std::uint64_t next_frame, std::uint32_t writer)
{
    // Only the first marker after a frame copies the picture and names as that frame left them;
    // later ones compare with m_drawn, so each piece holds just what was drawn since the marker
    // before.
    if (!m_marked_since_frame) {
        m_drawn = m_shown;
        m_names_shown = m_names;
        m_marked_since_frame = true;
    }
    take(screen, m_drawn, next_frame, m_writer);
    m_writer = writer;
}

void PixelHistory::frame(ScreenBuffer const& screen, ColorTable const& colors, std::uint64_t frame, bool on_view)
{
    // Saved first, while m_shown and m_colors still belong to the frame before.
    if (on_view) {
        m_before_screen = m_shown;
        m_before_colors = m_colors;
        m_on_view_frame = frame;
    }
    m_colors = colors;
    if (!m_marked_since_frame) {
        take(screen, m_shown, frame, m_writer);
        return;
    }
    // Drawn in pieces by more than one writer: each pixel names the last piece that changed it,
    // unless it is as the frame before showed it.
    take(screen, m_drawn, frame, m_writer);
    m_marked_since_frame = false;
    // Has to run before m_shown takes the new picture, or every pixel would count as unchanged. A
    // pixel shown as 5, drawn as 9 before a marker and as 5 again after it, was named twice and
    // here takes back its name from m_names_shown.
    KeepUnchanged(screen.data(), m_shown.data(), m_names.data(), m_names_shown.data());
    m_shown = screen;
}

std::optional<PixelHistory::Change> PixelHistory::last_change(int x, int y) const
{
    Name const name = m_names[PixelOffset(x, y)];
    if (name == kNever)
        return std::nullopt;
    return m_changes[name];
}

}
