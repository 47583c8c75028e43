// Where a seek is going, and whether the frame now due is where it goes. A seek reaches a later
// frame by playing on without presenting, an earlier one by playing the run again from its
// start (the display unwinds the run for that); this says which, and when the run is there.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <optional>

#include "kestova/platform/display.h"
#include "kestova/player/moment/marker_reference.h"
#include "kestova/player/run/run_log.h"

namespace kestova::player {

struct SeekTarget {
    // Gather: the frames of a clip being saved, none presented.
    enum class Kind { Frame, Time, Marker, Gather } kind;
    std::uint64_t frame = 0;
    std::uint64_t time_us = 0; // Time; for Frame, how far into the frame it is entered
    std::optional<MarkerReference> marker = {}; // none: any marker

    static SeekTarget Frame(std::uint64_t frame, std::uint64_t offset_us = 0) { return { Kind::Frame, frame, offset_us }; }
    static SeekTarget Time(std::uint64_t time_us) { return { Kind::Time, 0, time_us }; }
};

// A time given in seconds (an option, a click on a timeline), as whole microseconds of run time.
std::uint64_t WholeMicroseconds(double seconds);

class RunSeek {
public:
    std::optional<SeekTarget> const& target() const { return m_target; }
    bool under_way() const { return m_target.has_value(); }
    bool gathering() const { return m_target && m_target->kind == SeekTarget::Kind::Gather; }
    void go(SeekTarget target) { m_target = std::move(target); }
    void stop() { m_target.reset(); }

    // Whether the frame now due at `position`, of `length_us`, is to be presented: always when
    // no seek is under way, else when it is the one sought (the seek is then over).
    bool arrive(RunPosition const& position, std::uint64_t length_us);
    // How far into the frame presented it is entered (taken once), and setting it.
    std::uint64_t take_entry_offset_us();
    void enter_at(std::uint64_t offset_us) { m_entry_offset_us = offset_us; }
    // A marker just recorded in `log`: a seek for it goes on to the frame at hand.
    void marker_met(RunLog const& log, Marker const& marker);

    // Whether `target` lies before the frame on view at `position` (the run is played again
    // up to it); none when it is that frame itself. Times within the frame are the caller's.
    static std::optional<bool> Backwards(SeekTarget const& target, RunPosition const& position);

private:
    std::optional<SeekTarget> m_target;
    std::uint64_t m_entry_offset_us = 0;
};

}
