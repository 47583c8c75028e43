#include "kestova/platform/presenting/crt_look.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "kestova/platform/presenting/crt_look_p.h"
#include "kestova/platform/processor_features.h"

namespace kestova::platform {

namespace {

// The look, in picture pixels. A row is a beam of this spread (the standard deviation of its
// light across the row): two rows of one colour meet at about a third of their centre's light.
constexpr double kBeamSpread = 0.32;
// At a pixel's edge its neighbour's colour makes up this share: a glow, not a blur.
constexpr double kGlow = 0.3;
// The mask: of every three output columns, the first passes red in full and the other colours
// at this share, the second green, the third blue.
constexpr double kMaskShare = 0.82;
// The colours are brightened by this much (and clipped) to make up for the light the lines and
// the mask take away.
constexpr std::uint32_t kGainNumerator = 5, kGainDenominator = 4;

constexpr double kWeightOne = 128; // weights are in 128ths

std::uint8_t Weight(double share) { return static_cast<std::uint8_t>(std::clamp(std::lround(share * kWeightOne), 0L, 127L)); }

double Beam(double distance) { return std::exp(-distance * distance / (2 * kBeamSpread * kBeamSpread)); }

struct ColumnPlan {
    std::vector<std::uint32_t> nearest, neighbour;
    std::vector<std::uint8_t> weights;
};

ColumnPlan PlanColumns(int width, CrtChannels channels)
{
    // The byte of a word that holds red, green and blue; byte 3 is alpha.
    int const red_byte = channels == CrtChannels::Argb ? 2 : 0;
    int const blue_byte = 2 - red_byte;
    ColumnPlan plan;
    for (int x = 0; x < width; ++x) {
        double const at = (x + 0.5) * kWidth / width - 0.5; // picture column under the pixel's centre
        int const nearest = std::clamp(static_cast<int>(std::lround(at)), 0, kWidth - 1);
        double const off = at - nearest;
        int const neighbour = std::clamp(off < 0 ? nearest - 1 : nearest + 1, 0, kWidth - 1);
        double const glow = std::min(1.0, 2 * std::abs(off)) * kGlow;
        plan.nearest.push_back(static_cast<std::uint32_t>(nearest));
        plan.neighbour.push_back(static_cast<std::uint32_t>(neighbour));
        int const passed = x % 3 == 0 ? red_byte : x % 3 == 1 ? 1 : blue_byte;
        for (int byte = 0; byte < 4; ++byte) {
            double const mask = byte == 3 || byte == passed ? 1 : kMaskShare;
            // Rounded as a pair, so that the two never add up to more than the mask lets through.
            std::uint8_t const both = Weight(mask);
            std::uint8_t const side = std::min(Weight(mask * glow), both);
            plan.weights.push_back(static_cast<std::uint8_t>(both - side));
            plan.weights.push_back(side);
        }
    }
    return plan;
}

std::vector<CrtLook::Row> PlanRows(int height)
{
    // Weights are scaled so that a row's centre (its own beam and the faint tail of the next)
    // passes the colour in full.
    double const scale = 1 / (Beam(0) + Beam(1));
    std::vector<CrtLook::Row> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        double const at = (y + 0.5) * kHeight / height - 0.5; // picture row under the pixel's centre
        int const upper = static_cast<int>(std::floor(at));
        double const below = at - upper; // distance from the upper row's centre, 0 to 1
        auto& row = rows[static_cast<std::size_t>(y)];
        // Past the top or the bottom row there is no beam: the edge rows fade out.
        row.upper = static_cast<std::uint16_t>(std::clamp(upper, 0, kHeight - 1));
        row.lower = static_cast<std::uint16_t>(std::clamp(upper + 1, 0, kHeight - 1));
        row.upper_weight = upper >= 0 ? Weight(scale * Beam(below)) : 0;
        row.lower_weight = upper + 1 < kHeight ? Weight(scale * Beam(1 - below)) : 0;
        if (row.upper_weight + row.lower_weight > kWeightOne)
            --(row.upper_weight > row.lower_weight ? row.upper_weight : row.lower_weight);
    }
    return rows;
}

// The picture's colours brightened, alpha as it was.
ArgbTable Brightened(ArgbTable const& table)
{
    ArgbTable out {};
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::uint32_t word = table[i] & 0xFF000000u;
        for (int byte = 0; byte < 3; ++byte) {
            std::uint32_t const value = (table[i] >> (8 * byte)) & 0xFF;
            word |= std::min<std::uint32_t>(255, value * kGainNumerator / kGainDenominator) << (8 * byte);
        }
        out[i] = word;
    }
    return out;
}

}

CrtLook::CrtLook(int width, int height, CrtChannels channels)
    : m_width(std::max(1, width))
    , m_height(std::max(1, height))
    , m_rows(PlanRows(m_height))
    , m_source(kPictureBytes)
    , m_lines(static_cast<std::size_t>(kHeight) * static_cast<std::size_t>(m_width))
{
    ColumnPlan columns = PlanColumns(m_width, channels);
    m_nearest = std::move(columns.nearest);
    m_neighbour = std::move(columns.neighbour);
    m_column_weights = std::move(columns.weights);
    std::vector<bool> used(kHeight);
    for (auto const& row : m_rows) {
        used[row.upper] = true;
        used[row.lower] = true;
    }
    for (int y = 0; y < kHeight; ++y)
        if (used[static_cast<std::size_t>(y)])
            m_rows_used.push_back(static_cast<std::uint16_t>(y));
}

struct CrtLookAccess {
    static crt_p::Passes Prepare(CrtLook& look, ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes)
    {
        assert(pitch_bytes >= static_cast<std::size_t>(look.m_width) * 4 && pitch_bytes % 4 == 0);
        IndexedToArgb(screen, Brightened(table), look.m_source.data(), kRowBytes * 4);
        return { look.m_nearest.data(), look.m_neighbour.data(), look.m_column_weights.data(), look.m_rows.data(), look.m_rows_used.data(), look.m_rows_used.size(), look.m_width,
            look.m_height, look.m_source.data(), look.m_lines.data(), out, pitch_bytes / 4 };
    }
};

void CrtLook::draw(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes)
{
    crt_p::Draw(crt_p::Kernels().widest(), *this, screen, table, out, pitch_bytes);
}

namespace crt_p {

namespace {

// An output row, byte by byte, in runs of a fixed length (which GCC vectorises at -O2), then the
// rest. Bytes 0 to 3 of a word are its bits 0 to 31 on every target this builds for
// (little-endian).
void BlendRow(std::uint8_t const* __restrict upper, std::uint8_t const* __restrict lower, unsigned upper_weight, unsigned lower_weight,
    std::uint8_t* __restrict out, std::size_t bytes)
{
    constexpr std::size_t kRun = 64;
    std::size_t i = 0;
    for (; i + kRun <= bytes; i += kRun)
        for (std::size_t k = 0; k < kRun; ++k)
            out[i + k] = static_cast<std::uint8_t>((upper[i + k] * upper_weight + lower[i + k] * lower_weight + 64) >> 7);
    for (; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>((upper[i] * upper_weight + lower[i] * lower_weight + 64) >> 7);
    for (i = 3; i < bytes; i += 4)
        out[i] = 0xFF;
}

void PassesPortable(Passes const& p)
{
    auto const width = static_cast<std::size_t>(p.width);
    for (std::size_t i = 0; i < p.rows_used_count; ++i) {
        std::size_t const y = p.rows_used[i];
        std::uint32_t const* source_row = p.source + y * kRowBytes;
        std::uint32_t* line = p.lines + y * width;
        for (std::size_t x = 0; x < width; ++x)
            line[x] = SpreadPixel(p, source_row, x);
    }
    for (int y = 0; y < p.height; ++y) {
        CrtLook::Row const& row = p.rows[y];
        BlendRow(reinterpret_cast<std::uint8_t const*>(p.lines + row.upper * width), reinterpret_cast<std::uint8_t const*>(p.lines + row.lower * width),
            row.upper_weight, row.lower_weight, reinterpret_cast<std::uint8_t*>(p.out + static_cast<std::size_t>(y) * p.pitch_words), 4 * width);
    }
}

}

KernelChoice const& Kernels()
{
    static KernelChoice const kernels({ Kernel::Portable, Kernel::Avx2, Kernel::Avx512 });
    return kernels;
}

void Draw(Kernel kernel, CrtLook& look, ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes)
{
    assert(Kernels().runs(kernel));
    Passes const passes = CrtLookAccess::Prepare(look, screen, table, out, pitch_bytes);
    switch (kernel) {
#if defined(__x86_64__)
    case Kernel::Avx2:
        PassesAvx2(passes);
        return;
    case Kernel::Avx512:
        PassesAvx512(passes);
        return;
#endif
    default:
        PassesPortable(passes);
        return;
    }
}

}

}
