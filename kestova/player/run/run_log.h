// Where a seekable run is and what it has met: the position of the frame on view (or the next),
// the markers in run order, where each transition ended, and the end once reached. A replay
// meets everything again from the start ("this pass"); what it meets again is not recorded twice.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/platform/run_position.h"
#include "kestova/player/run/played_span.h"
#include "kestova/player/run/player_controls.h"

namespace kestova::player {

class RunLog {
public:
    RunPosition const& position() const { return m_position; }
    // Every marker met so far, each once however often the run was replayed.
    std::vector<PlayedMarker> const& markers() const { return m_markers; }
    // Whether the run has shown anything this pass.
    bool begun() const { return m_position.frame > 0 || m_markers_this_pass > 0; }
    std::optional<std::uint64_t> end_frame() const { return m_end_frame; }
    // After the end's frame, once the end is known.
    RunPosition const& end_position() const { return m_end_position; }

    // A replay from the run's start.
    void start_pass();
    void advance(std::uint32_t waited_us, std::uint64_t steps);
    // Records `marker` at the position; returns its place in run order.
    std::uint32_t mark(Marker const& marker);
    // The transition open ends at the position; false when none is open (nothing recorded).
    bool end_transition();
    void reach_end();

    // How many markers met up to here in this pass bear `name`.
    unsigned long times_met(std::string_view name) const;
    // The phase marker drawing once a transition is done: the last one met in this pass.
    std::uint32_t phase_writer() const;
    std::optional<PlayedSpan> span_in_progress() const;
    std::optional<std::uint64_t> span_end(PlayedSpan const& span) const;
    // The phase and the transition named on view at the position.
    void name_on_view(PlayerView& view) const;

private:
    RunPosition m_position;
    std::vector<PlayedMarker> m_markers;
    std::size_t m_markers_this_pass = 0;
    // Where each transition marker's transition ended (the frame after its last), in run order.
    std::vector<std::uint64_t> m_transition_ends;
    std::size_t m_transitions_this_pass = 0;
    std::size_t m_transition_ends_this_pass = 0;
    std::optional<std::uint64_t> m_end_frame;
    RunPosition m_end_position;
};

}
