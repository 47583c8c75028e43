/*
 * Finds the stretch of the run that a frame lies in, and where that stretch stops, from the
 * markers met so far and the recorded transition ends. The two lists are matched by count: the
 * n-th marker that is not a phase belongs to the n-th end, so SpanInProgress stores that ordinal
 * in the span and SpanEnd looks the end up by it.
 */
#include "kestova/player/run/played_span.h"

namespace kestova::player {

std::optional<PlayedSpan> SpanInProgress(std::vector<PlayedMarker> const& markers, std::vector<std::uint64_t> const& transition_ends, std::uint64_t frame)
{
    std::optional<PlayedSpan> phase, transition;
    std::size_t transitions = 0;
    for (std::size_t i = 0; i < markers.size() && markers[i].at.frame <= frame; ++i) {
        auto const& marker = markers[i];
        if (marker.kind == MarkerKind::Phase) {
            phase = PlayedSpan { i, marker.at.frame, false, 0 };
            // A new phase drops the transition before it, even one with no end recorded yet.
            transition.reset();
        } else {
            // In progress from its marker up to the frame after its last, as the view names it.
            bool const done = transitions < transition_ends.size() && transition_ends[transitions] <= frame;
            if (done)
                transition.reset();
            else
                transition = PlayedSpan { i, marker.at.frame, true, transitions };
            ++transitions;
        }
    }
    return transition ? transition : phase;
}

std::optional<std::uint64_t> SpanEnd(PlayedSpan const& span, std::vector<PlayedMarker> const& markers, std::vector<std::uint64_t> const& transition_ends,
    std::optional<std::uint64_t> end_frame)
{
    if (span.transition) {
        if (span.transition_ordinal < transition_ends.size())
            return transition_ends[span.transition_ordinal];
        return std::nullopt;
    }
    for (std::size_t i = span.marker + 1; i < markers.size(); ++i)
        if (markers[i].kind == MarkerKind::Phase)
            return markers[i].at.frame;
    return end_frame;
}

}
