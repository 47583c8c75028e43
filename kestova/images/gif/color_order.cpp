/*
 * Counts, for each colour index, the pictures that newly write it, then ranks the indices by those
 * counts to number them. Each picture is compared with the one kept from the call before, so the
 * order of calls matters.
 */
#include "kestova/images/gif/color_order.h"

#include <algorithm>
#include <numeric>

namespace kestova::images::gif {

ColorOrder IdentityOrder()
{
    ColorOrder order;
    std::iota(order.begin(), order.end(), std::uint8_t { 0 });
    return order;
}

void ColorUsage::add(platform::ScreenBuffer const& screen)
{
    std::array<bool, 256> used {};
    constexpr std::size_t kChunk = 64; // equal stretches are skipped a chunk at a time
    static_assert(kPictureBytes % kChunk == 0);
    for (std::size_t at = 0; at < screen.size(); at += kChunk) {
        // The first picture has nothing to compare with, so none of it is skipped, even where it
        // equals the zeros m_previous starts with.
        if (m_started && std::equal(&screen[at], &screen[at] + kChunk, &m_previous[at]))
            continue;
        for (std::size_t i = at; i < at + kChunk; ++i)
            if (!m_started || screen[i] != m_previous[i])
                used[screen[i]] = true;
    }
    add_used(used);
    m_previous = screen;
}

void ColorUsage::add_used(std::array<bool, 256> const& used)
{
    // A flag adds 0 or 1, so a picture counts once for an index however many pixels changed to it.
    for (std::size_t c = 0; c < used.size(); ++c)
        m_frames_using[c] += used[c];
    m_started = true;
}

int ColorUsage::used() const
{
    return static_cast<int>(std::count_if(m_frames_using.begin(), m_frames_using.end(), [](std::int64_t frames) { return frames > 0; }));
}

ColorOrder ColorUsage::order() const
{
    std::array<int, 256> by_use;
    std::iota(by_use.begin(), by_use.end(), 0);
    std::stable_sort(by_use.begin(), by_use.end(), [&](int a, int b) { return m_frames_using[std::size_t(a)] > m_frames_using[std::size_t(b)]; });
    ColorOrder order;
    // Turns the ranking inside out: if index 7 is used most, by_use[0] is 7 and order[7] becomes
    // 0.
    for (std::size_t rank = 0; rank < by_use.size(); ++rank)
        order[std::size_t(by_use[rank])] = static_cast<std::uint8_t>(rank);
    return order;
}

}
