#include "kestova/platform/player/pixel_history.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kestova::platform {

namespace {

constexpr std::size_t kLine = PixelHistory::kLinePixels;
static_assert(kPictureBytes % kLine == 0);
using Name = std::uint16_t;
using LineBits = std::array<std::uint64_t, (PixelHistory::kLines + 63) / 64>;

// Which of the 64 pixels at `a` and `b` differ: bit i for pixel i.
std::uint64_t LineChanges(std::uint8_t const* a, std::uint8_t const* b)
{
    std::uint64_t changes = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + i * 8, 8);
        std::memcpy(&y, b + i * 8, 8);
        std::uint64_t const word = x ^ y;
        // A byte's top bit set where the byte is not 0; then the eight top bits gathered.
        constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
        std::uint64_t const top = (((word & low7) + low7) | word) & ~low7;
        changes |= ((top >> 7) * 0x0102040810204080ull >> 56) << (i * 8);
    }
    return changes;
}

// The pixels of the line at `now` unlike those at `shown` now name `name`; `shown` takes them.
void TakeLinePortable(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
    for (std::size_t i = 0; i < kLine; ++i) {
        if (now[i] != shown[i]) {
            shown[i] = now[i];
            names[i] = name;
        }
    }
}

// Every changed line of `now` taken into `shown` as TakeLinePortable does; whether any. First
// the lines that changed, with no branch a line; then each of those.
bool TakeChangesPortable(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
    bool any = false;
    for (std::size_t line = 0; line < PixelHistory::kLines; ++line) {
        std::size_t const start = line * kLine;
        if (std::memcmp(now + start, shown + start, kLine) != 0) {
            TakeLinePortable(now + start, shown + start, names + start, name);
            any = true;
        }
    }
    return any;
}

#if defined(__x86_64__)
[[gnu::target("avx2"), gnu::always_inline]] inline void TakeLineAvx2(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
    alignas(32) std::uint8_t same[kLine];
    for (std::size_t h = 0; h < kLine; h += 32) {
        __m256i const n = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(now + h));
        __m256i const s = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(shown + h));
        _mm256_store_si256(reinterpret_cast<__m256i*>(same + h), _mm256_cmpeq_epi8(n, s));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(shown + h), n);
    }
    __m256i const fresh = _mm256_set1_epi16(static_cast<short>(name));
    for (std::size_t q = 0; q < kLine; q += 16) {
        __m256i const keep = _mm256_cvtepi8_epi16(_mm_load_si128(reinterpret_cast<__m128i const*>(same + q)));
        auto* const at = reinterpret_cast<__m256i*>(names + q);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(fresh, _mm256_loadu_si256(at), keep));
    }
}

[[gnu::target("avx2")]] bool TakeChangesAvx2(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
    LineBits changed;
    for (std::size_t word = 0; word < changed.size(); ++word) {
        std::size_t const first = word * 64;
        std::size_t const lines = std::min<std::size_t>(64, PixelHistory::kLines - first);
        std::uint64_t bits = 0;
        for (std::size_t l = 0; l < lines; ++l) {
            auto const* x = reinterpret_cast<__m256i const*>(now + (first + l) * kLine);
            auto const* y = reinterpret_cast<__m256i const*>(shown + (first + l) * kLine);
            __m256i const d = _mm256_or_si256(_mm256_xor_si256(_mm256_loadu_si256(x), _mm256_loadu_si256(y)),
                _mm256_xor_si256(_mm256_loadu_si256(x + 1), _mm256_loadu_si256(y + 1)));
            bits |= static_cast<std::uint64_t>(!_mm256_testz_si256(d, d)) << l;
        }
        changed[word] = bits;
    }
    bool any = false;
    for (std::size_t word = 0; word < changed.size(); ++word) {
        for (std::uint64_t bits = changed[word]; bits != 0; bits &= bits - 1) {
            std::size_t const start = (word * 64 + static_cast<std::size_t>(std::countr_zero(bits))) * kLine;
            TakeLineAvx2(now + start, shown + start, names + start, name);
            any = true;
        }
    }
    return any;
}

[[gnu::target("avx2")]] void FindChangedLinesAvx2(std::uint8_t const* a, std::uint8_t const* b, LineBits& changed)
{
    for (std::size_t word = 0; word < changed.size(); ++word) {
        std::size_t const first = word * 64;
        std::size_t const lines = std::min<std::size_t>(64, PixelHistory::kLines - first);
        std::uint64_t bits = 0;
        for (std::size_t l = 0; l < lines; ++l) {
            auto const* x = reinterpret_cast<__m256i const*>(a + (first + l) * kLine);
            auto const* y = reinterpret_cast<__m256i const*>(b + (first + l) * kLine);
            __m256i const d = _mm256_or_si256(_mm256_xor_si256(_mm256_loadu_si256(x), _mm256_loadu_si256(y)),
                _mm256_xor_si256(_mm256_loadu_si256(x + 1), _mm256_loadu_si256(y + 1)));
            bits |= static_cast<std::uint64_t>(!_mm256_testz_si256(d, d)) << l;
        }
        changed[word] = bits;
    }
}

bool const kAvx2 = __builtin_cpu_supports("avx2");
#endif

// Bit l for each line l where `a` and `b` differ.
LineBits FindChangedLines(std::uint8_t const* a, std::uint8_t const* b)
{
    LineBits changed {};
#if defined(__x86_64__)
    if (kAvx2) {
        FindChangedLinesAvx2(a, b, changed);
        return changed;
    }
#endif
    for (std::size_t line = 0; line < PixelHistory::kLines; ++line)
        if (std::memcmp(a + line * kLine, b + line * kLine, kLine) != 0)
            changed[line / 64] |= std::uint64_t { 1 } << (line % 64);
    return changed;
}

// Calls `each(line)` for each line set in `changed`.
template<typename Each>
void ForEachLine(LineBits const& changed, Each each)
{
    for (std::size_t word = 0; word < changed.size(); ++word)
        for (std::uint64_t bits = changed[word]; bits != 0; bits &= bits - 1)
            each(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
}

bool TakeChanges(std::uint8_t const* now, std::uint8_t* shown, Name* names, Name name)
{
#if defined(__x86_64__)
    if (kAvx2)
        return TakeChangesAvx2(now, shown, names, name);
#endif
    return TakeChangesPortable(now, shown, names, name);
}

}

PixelHistory::PixelHistory()
    : m_drawn_by(kPictureBytes, kNoWriter)
    , m_names(kPictureBytes, kNever)
{
}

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

void PixelHistory::take_drawing(ScreenBuffer const& screen)
{
    ForEachLine(FindChangedLines(screen.data(), m_drawn.data()), [&](std::size_t line) {
        std::size_t const start = line * kLine;
        std::uint64_t changes = LineChanges(screen.data() + start, m_drawn.data() + start);
        std::memcpy(m_drawn.data() + start, screen.data() + start, kLine);
        for (; changes != 0; changes &= changes - 1)
            m_drawn_by[start + static_cast<std::size_t>(std::countr_zero(changes))] = m_writer;
    });
}

void PixelHistory::mark(ScreenBuffer const& screen, std::uint32_t writer)
{
    if (!m_marked_since_frame) {
        m_drawn = m_shown;
        m_marked_since_frame = true;
    }
    take_drawing(screen);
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
    if (m_marked_since_frame) {
        // Drawn in pieces by more than one writer: each pixel belongs to the last piece that
        // changed it. Rare (a marker's frame), so pixel by pixel.
        take_drawing(screen);
        m_marked_since_frame = false;
        ForEachLine(FindChangedLines(screen.data(), m_shown.data()), [&](std::size_t line) {
            std::size_t const start = line * kLine;
            std::uint64_t changes = LineChanges(screen.data() + start, m_shown.data() + start);
            std::memcpy(m_shown.data() + start, screen.data() + start, kLine);
            for (; changes != 0; changes &= changes - 1) {
                std::size_t const i = start + static_cast<std::size_t>(std::countr_zero(changes));
                m_names[i] = name_for(frame, m_drawn_by[i]);
            }
        });
        return;
    }
    // A name for this frame's changes, given back when there are none.
    bool const fresh = m_changes.empty() || m_changes.back().frame != frame || m_changes.back().writer != m_writer;
    Name const name = name_for(frame, m_writer);
    if (!TakeChanges(screen.data(), m_shown.data(), m_names.data(), name) && fresh)
        m_changes.pop_back();
}

std::optional<PixelHistory::Change> PixelHistory::last_change(int x, int y) const
{
    Name const name = m_names[PixelOffset(x, y)];
    if (name == kNever)
        return std::nullopt;
    return m_changes[name];
}

}
