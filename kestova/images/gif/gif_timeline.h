// Turns presented pictures, each on view for its own number of ticks, into GIF frames whose
// delays are whole centiseconds of at least kMinDelayCs.
//
// Frame boundaries are the run's own times rounded to the nearest centisecond, so rounding
// is carried forward and the delays add up to the rounded total. A picture that would get less
// than kMinDelayCs (viewers show 0 and 1 as 10) is not emitted: the next picture takes its
// place from the same start, so a burst of short frames shows its later pictures.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <functional>
#include <optional>

#include "kestova/images/gif/picture.h"
#include "kestova/images/gif/run_time.h"

namespace kestova::images::gif {

inline constexpr std::int64_t kMinDelayCs = 2;

class GifTimeline {
public:
    using Emit = std::function<void(Picture const& picture, std::int64_t delay_cs)>;

    explicit GifTimeline(Emit emit)
        : m_emit(std::move(emit))
    {
    }

    // `picture` is on view from now() for `duration` ticks (>= 0).
    void add(Picture const& picture, Ticks duration);
    // Emits the last picture, with at least kMinDelayCs. Nothing is emitted if nothing was added.
    void finish();

    Ticks now() const { return m_now; }
    // The picture added last, while it is still to be emitted.
    Picture const* pending() const { return m_pending ? &*m_pending : nullptr; }

private:
    Emit m_emit;
    std::optional<Picture> m_pending;
    std::int64_t m_pending_start_cs { 0 };
    Ticks m_now { 0 };
};

}
