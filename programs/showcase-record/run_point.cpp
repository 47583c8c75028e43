/*
 * Tells marker names from times and turns markers and run positions into ticks, with the player's
 * own reader deciding what a text means.
 */
#include "programs/showcase-record/run_point.h"

#include "kestova/files/shown_name.h"
#include "kestova/player/moment/run_moment.h"

namespace kestova::recorder {

bool NamesMarker(std::string const& text)
{
    std::string ignored;
    auto const moment = player::ReadRunMoment(text, {}, ignored);
    return moment && moment->kind == player::RunMoment::Kind::Marker;
}

Ticks PositionTicks(platform::RunPosition const& position)
{
    // Waits and step frames add up; casting before multiplying keeps the products in Ticks.
    return static_cast<Ticks>(position.waited_us) * kTicksPerUs + static_cast<Ticks>(position.steps) * kTicksPerStep;
}

std::optional<Ticks> MarkerMoment(std::string const& text, std::vector<platform::PlayedMarker> const& markers, std::string& error)
{
    // Read as the player reads a moment (player/moment/run_moment.h).
    auto const moment = player::ReadRunMoment(text, { 0, 0, markers, true }, error);
    if (!moment)
        return std::nullopt;
    // A moment can be read and still carry no position, so this comes before the dereference.
    if (!moment->found) {
        error = ShownName(text) + ": not a marker";
        return std::nullopt;
    }
    return PositionTicks(moment->found->at);
}

}
