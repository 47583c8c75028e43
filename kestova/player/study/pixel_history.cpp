#include "kestova/player/study/pixel_history.h"

#include <vector>

#include "kestova/player/study/pixel_history_p.h"
#include "kestova/platform/processor_features.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kestova::player {

namespace {

constexpr std::size_t kLine = PixelHistory::kLinePixels;
static_assert(kPictureBytes % kLine == 0);
using Name = std::uint16_t;

// A kernel's view of PixelHistory::Names.
struct Planes {
    std::uint8_t* low;
    std::uint8_t* high;
};

std::uint64_t Load8(std::uint8_t const* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

void Store8(std::uint8_t* at, std::uint64_t word) { std::memcpy(at, &word, 8); }

// 0xFF in each byte of `d` that is not 0, 0 in the others.
std::uint64_t NonzeroBytes(std::uint64_t d)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
    std::uint64_t const top = (((d & kLow7) + kLow7) | d) & ~kLow7;
    return top | (top - (top >> 7));
}

// `to` takes the bytes of `from` where `mask` has 0xFF.
void Blend8(std::uint8_t* to, std::uint64_t from, std::uint64_t mask) { Store8(to, (Load8(to) & ~mask) | (from & mask)); }

// Every changed pixel of `now` taken into `shown`, its name set to `name`; whether any. A line
// is compared as eight 64-bit words, and only a changed one is looked at further, word by word.
bool TakeChangesPortable(std::uint8_t const* now, std::uint8_t* shown, Planes names, Name name)
{
    std::uint64_t const low = 0x0101010101010101u * (name & 0xFFu);
    std::uint64_t const high = 0x0101010101010101u * (name >> 8);
    bool any = false;
    for (std::size_t start = 0; start < kPictureBytes; start += kLine) {
        std::uint8_t const* const x = now + start;
        std::uint8_t* const y = shown + start;
        std::uint64_t const d = ((Load8(x) ^ Load8(y)) | (Load8(x + 8) ^ Load8(y + 8)))
            | ((Load8(x + 16) ^ Load8(y + 16)) | (Load8(x + 24) ^ Load8(y + 24)))
            | ((Load8(x + 32) ^ Load8(y + 32)) | (Load8(x + 40) ^ Load8(y + 40)))
            | ((Load8(x + 48) ^ Load8(y + 48)) | (Load8(x + 56) ^ Load8(y + 56)));
        if (d == 0)
            continue;
        for (std::size_t i = 0; i < kLine; i += 8) {
            std::uint64_t const pixels = Load8(x + i);
            std::uint64_t const diff = pixels ^ Load8(y + i);
            if (diff == 0)
                continue;
            std::uint64_t const changed = NonzeroBytes(diff);
            Store8(y + i, pixels);
            Blend8(names.low + start + i, low, changed);
            Blend8(names.high + start + i, high, changed);
        }
        any = true;
    }
    return any;
}

// Pixels of `now` as they are in `shown` take back their names of `before`.
void KeepUnchangedPortable(std::uint8_t const* now, std::uint8_t const* shown, Planes names, Planes before)
{
    for (std::size_t i = 0; i < kPictureBytes; i += 8) {
        std::uint64_t const same = ~NonzeroBytes(Load8(now + i) ^ Load8(shown + i));
        Blend8(names.low + i, Load8(before.low + i), same);
        Blend8(names.high + i, Load8(before.high + i), same);
    }
}

#if KESTOVA_VECTOR128
// Where the target has 16-byte vectors at its base (SSE2, NEON, the browser's SIMD when built
// for it), the same as the portable kernel 16 pixels at a time, as the compiler's generic
// vectors: comparisons give the byte masks directly. Elsewhere the compiler would take them
// apart byte by byte, slower than the words.
using Vector = std::uint8_t __attribute__((vector_size(16)));
using Words = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t kVector = sizeof(Vector);

// Every plane and picture is aligned for them.
Vector Load(std::uint8_t const* at)
{
    Vector v;
    std::memcpy(&v, __builtin_assume_aligned(at, kVector), sizeof v);
    return v;
}

void Store(std::uint8_t* at, Vector v) { std::memcpy(__builtin_assume_aligned(at, kVector), &v, sizeof v); }

Vector Splat(std::uint8_t byte)
{
    Vector v;
    std::memset(&v, byte, sizeof v);
    return v;
}

// Every changed pixel of `now` taken into `shown`, its name set to `name`; whether any. Only a
// changed line is looked at further.
bool TakeChangesVector128(std::uint8_t const* now, std::uint8_t* shown, Planes names, Name name)
{
    Vector const low = Splat(static_cast<std::uint8_t>(name & 0xFF));
    Vector const high = Splat(static_cast<std::uint8_t>(name >> 8));
    bool any = false;
    for (std::size_t start = 0; start < kPictureBytes; start += kLine) {
        std::uint8_t const* const x = now + start;
        std::uint8_t* const y = shown + start;
        Words const d = reinterpret_cast<Words>(((Load(x) ^ Load(y)) | (Load(x + 16) ^ Load(y + 16))) | ((Load(x + 32) ^ Load(y + 32)) | (Load(x + 48) ^ Load(y + 48))));
        if ((d[0] | d[1]) == 0)
            continue;
        for (std::size_t i = 0; i < kLine; i += kVector) {
            Vector const pixels = Load(x + i);
            auto const changed = reinterpret_cast<Vector>(pixels != Load(y + i));
            Store(y + i, pixels);
            Store(names.low + start + i, (Load(names.low + start + i) & ~changed) | (low & changed));
            Store(names.high + start + i, (Load(names.high + start + i) & ~changed) | (high & changed));
        }
        any = true;
    }
    return any;
}

// Pixels of `now` as they are in `shown` take back their names of `before`.
void KeepUnchangedVector128(std::uint8_t const* now, std::uint8_t const* shown, Planes names, Planes before)
{
    for (std::size_t i = 0; i < kPictureBytes; i += kVector) {
        auto const same = reinterpret_cast<Vector>(Load(now + i) == Load(shown + i));
        Store(names.low + i, (Load(names.low + i) & ~same) | (Load(before.low + i) & same));
        Store(names.high + i, (Load(names.high + i) & ~same) | (Load(before.high + i) & same));
    }
}

#endif

#if defined(__x86_64__)
// A line is two comparisons of 32 pixels; a changed line takes the names by a blend.
[[gnu::target("avx2")]] bool TakeChangesAvx2(std::uint8_t const* now, std::uint8_t* shown, Planes names, Name name)
{
    __m256i const low = _mm256_set1_epi8(static_cast<char>(name & 0xFF));
    __m256i const high = _mm256_set1_epi8(static_cast<char>(name >> 8));
    bool any = false;
    for (std::size_t start = 0; start < kPictureBytes; start += kLine) {
        auto const* x = reinterpret_cast<__m256i const*>(now + start);
        auto* y = reinterpret_cast<__m256i*>(shown + start);
        __m256i const x0 = _mm256_loadu_si256(x);
        __m256i const x1 = _mm256_loadu_si256(x + 1);
        __m256i const same0 = _mm256_cmpeq_epi8(x0, _mm256_loadu_si256(y));
        __m256i const same1 = _mm256_cmpeq_epi8(x1, _mm256_loadu_si256(y + 1));
        if (_mm256_movemask_epi8(_mm256_and_si256(same0, same1)) == -1)
            continue;
        _mm256_storeu_si256(y, x0);
        _mm256_storeu_si256(y + 1, x1);
        auto* l = reinterpret_cast<__m256i*>(names.low + start);
        auto* h = reinterpret_cast<__m256i*>(names.high + start);
        _mm256_storeu_si256(l, _mm256_blendv_epi8(low, _mm256_loadu_si256(l), same0));
        _mm256_storeu_si256(l + 1, _mm256_blendv_epi8(low, _mm256_loadu_si256(l + 1), same1));
        _mm256_storeu_si256(h, _mm256_blendv_epi8(high, _mm256_loadu_si256(h), same0));
        _mm256_storeu_si256(h + 1, _mm256_blendv_epi8(high, _mm256_loadu_si256(h + 1), same1));
        any = true;
    }
    return any;
}

[[gnu::target("avx2")]] void KeepUnchangedAvx2(std::uint8_t const* now, std::uint8_t const* shown, Planes names, Planes before)
{
    for (std::size_t i = 0; i < kPictureBytes; i += 32) {
        __m256i const same = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(now + i)), _mm256_loadu_si256(reinterpret_cast<__m256i const*>(shown + i)));
        for (auto [to, from] : { std::pair { names.low, before.low }, std::pair { names.high, before.high } }) {
            auto* at = reinterpret_cast<__m256i*>(to + i);
            _mm256_storeu_si256(at, _mm256_blendv_epi8(_mm256_loadu_si256(at), _mm256_loadu_si256(reinterpret_cast<__m256i const*>(from + i)), same));
        }
    }
}

// With AVX-512 a line is one comparison giving the changed pixels as a mask, and the names are
// stored masked by it.
[[gnu::target("avx512f,avx512bw")]] bool TakeChangesAvx512(std::uint8_t const* now, std::uint8_t* shown, Planes names, Name name)
{
    __m512i const low = _mm512_set1_epi8(static_cast<char>(name & 0xFF));
    __m512i const high = _mm512_set1_epi8(static_cast<char>(name >> 8));
    std::uint64_t any = 0;
    for (std::size_t start = 0; start < kPictureBytes; start += kLine) {
        __m512i const pixels = _mm512_loadu_si512(now + start);
        __mmask64 const changed = _mm512_cmpneq_epi8_mask(pixels, _mm512_loadu_si512(shown + start));
        if (changed == 0)
            continue;
        _mm512_storeu_si512(shown + start, pixels);
        _mm512_mask_storeu_epi8(names.low + start, changed, low);
        _mm512_mask_storeu_epi8(names.high + start, changed, high);
        any |= changed;
    }
    return any != 0;
}

[[gnu::target("avx512f,avx512bw")]] void KeepUnchangedAvx512(std::uint8_t const* now, std::uint8_t const* shown, Planes names, Planes before)
{
    for (std::size_t start = 0; start < kPictureBytes; start += kLine) {
        __mmask64 const same = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(now + start), _mm512_loadu_si512(shown + start));
        _mm512_mask_storeu_epi8(names.low + start, same, _mm512_loadu_si512(before.low + start));
        _mm512_mask_storeu_epi8(names.high + start, same, _mm512_loadu_si512(before.high + start));
    }
}

#endif

Kernel g_kernel = history_p::Kernels().widest();

bool TakeChanges(std::uint8_t const* now, std::uint8_t* shown, Planes names, Name name)
{
#if defined(__x86_64__)
    if (g_kernel == Kernel::Avx512)
        return TakeChangesAvx512(now, shown, names, name);
    if (g_kernel == Kernel::Avx2)
        return TakeChangesAvx2(now, shown, names, name);
#endif
#if KESTOVA_VECTOR128
    if (g_kernel == Kernel::Vector128)
        return TakeChangesVector128(now, shown, names, name);
#endif
    return TakeChangesPortable(now, shown, names, name);
}

void KeepUnchanged(std::uint8_t const* now, std::uint8_t const* shown, Planes names, Planes before)
{
#if defined(__x86_64__)
    if (g_kernel == Kernel::Avx512)
        return KeepUnchangedAvx512(now, shown, names, before);
    if (g_kernel == Kernel::Avx2)
        return KeepUnchangedAvx2(now, shown, names, before);
#endif
#if KESTOVA_VECTOR128
    if (g_kernel == Kernel::Vector128)
        return KeepUnchangedVector128(now, shown, names, before);
#endif
    KeepUnchangedPortable(now, shown, names, before);
}

}

namespace history_p {

KernelChoice const& Kernels()
{
    static KernelChoice const kernels({ Kernel::Portable, Kernel::Vector128, Kernel::Avx2, Kernel::Avx512 });
    return kernels;
}

void UseKernel(Kernel kernel) { g_kernel = kernel; }

}

PixelHistory::PixelHistory()
    : m_names(std::make_unique<Names>())
    , m_names_shown(std::make_unique<Names>())
{
    reset();
}

void PixelHistory::reset()
{
    m_shown.fill(0);
    m_marked_since_frame = false;
    m_writer = kNoWriter;
    m_names->low.fill(kNever & 0xFF);
    m_names->high.fill(kNever >> 8);
    m_changes.clear();
    m_colors.fill(0);
    m_before_screen.fill(0);
    m_before_colors.fill(0);
    m_on_view_frame.reset();
}

void PixelHistory::renumber()
{
    std::vector<Name> to(m_changes.size(), kNever);
    std::vector<Change> kept;
    for (std::size_t i = 0; i < kPictureBytes; ++i) {
        Name const name = name_at(i);
        if (name == kNever)
            continue;
        if (to[name] == kNever) {
            to[name] = static_cast<Name>(kept.size());
            kept.push_back(m_changes[name]);
        }
        m_names->low[i] = static_cast<std::uint8_t>(to[name] & 0xFF);
        m_names->high[i] = static_cast<std::uint8_t>(to[name] >> 8);
    }
    m_changes = std::move(kept);
}

PixelHistory::Name PixelHistory::name_at(std::size_t pixel) const
{
    return static_cast<Name>(m_names->low[pixel] | m_names->high[pixel] << 8);
}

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
    Name const name = name_for(frame, writer);
    if (!TakeChanges(screen.data(), kept.data(), Planes { m_names->low.data(), m_names->high.data() }, name) && fresh)
        m_changes.pop_back();
}

void PixelHistory::mark(ScreenBuffer const& screen, std::uint64_t next_frame, std::uint32_t writer)
{
    if (!m_marked_since_frame) {
        m_drawn = m_shown;
        *m_names_shown = *m_names;
        m_marked_since_frame = true;
    }
    take(screen, m_drawn, next_frame, m_writer);
    m_writer = writer;
}

void PixelHistory::frame(ScreenBuffer const& screen, ColorTable const& colors, std::uint64_t frame, bool on_view)
{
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
    KeepUnchanged(screen.data(), m_shown.data(), Planes { m_names->low.data(), m_names->high.data() }, Planes { m_names_shown->low.data(), m_names_shown->high.data() });
    m_shown = screen;
}

std::optional<PixelHistory::Change> PixelHistory::last_change(int x, int y) const
{
    Name const name = name_at(PixelOffset(x, y));
    if (name == kNever)
        return std::nullopt;
    return m_changes[name];
}

}
