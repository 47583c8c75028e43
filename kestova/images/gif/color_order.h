// The order of the colour table in the GIF. GIF codes start as wide as the highest index a frame
// writes needs, so the indices that the run's changes use in the most frames go first: a frame
// that changes a few common colours then codes them in narrow codes. The pictures and colours
// stay as they are; only the numbering in the file changes.
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <cstdint>

#include "kestova/platform/display.h"

namespace kestova::images::gif {

// The index in the file of each colour index of the screen: a permutation of 0..255.
using ColorOrder = std::array<std::uint8_t, 256>;

ColorOrder IdentityOrder();

class ColorUsage {
public:
    // One presented picture, in the order of the run.
    void add(platform::ScreenBuffer const& screen);
    // One picture by the indices that add() would find it uses: every index of the first picture,
    // the new index of each changed pixel of the others.
    void add_used(std::array<bool, 256> const& used);
    // Most used first; ties, and indices never used, in their own order.
    ColorOrder order() const;
    // How many indices the pictures use: order() numbers them first.
    int used() const;

private:
    platform::ScreenBuffer m_previous {};
    bool m_started { false };
    std::array<std::int64_t, 256> m_frames_using {};
};

}
