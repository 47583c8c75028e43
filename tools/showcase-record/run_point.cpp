/*
 * Turns a marker's name, with an optional count, into the run time at which it came. MarkerMoment
 * splits the text at the first colon, lets the player's own lookup find the marker, and converts
 * its position to ticks.
 */
#include "tools/showcase-record/run_point.h"

#include <charconv>

#include "kestova/platform/player/marker_reference.h"

namespace kestova::recorder {

bool NamesMarker(std::string const& text) { return !text.empty() && text.front() >= 'A' && text.front() <= 'Z'; }

bool MaybeMarker(std::string const& text) { return !text.empty() && text.front() >= 'a' && text.front() <= 'z'; }

Ticks PositionTicks(platform::RunPosition const& position)
{
    // Waits and steps are counted apart in a position; the run time is their sum in ticks.
    return static_cast<Ticks>(position.waited_us) * kTicksPerUs + static_cast<Ticks>(position.steps) * kTicksPerStep;
}

std::optional<Ticks> MarkerMoment(std::string const& text, std::vector<platform::PlayedMarker> const& markers, std::string& error)
{
    std::string name = text;
    unsigned long occurrence = 1;
    if (auto const colon = text.find(':'); colon != std::string::npos) {
        name = text.substr(0, colon);
        std::string const count = text.substr(colon + 1);
        auto const [end, failure] = std::from_chars(count.data(), count.data() + count.size(), occurrence);
        // "BoxGrow:2" asks for the second time. An empty count, "2x", "0" and a number too large
        // for the type are all refused, since the digits must fill the whole rest.
        if (failure != std::errc {} || end != count.data() + count.size() || occurrence == 0) {
            error = "'" + count + "' after the marker's name is not a count from 1";
            return std::nullopt;
        }
    }
    // Names and labels in any case, and which time it came, as the player reads them.
    platform::MarkerReference const reference { name, occurrence };
    unsigned long seen = 0;
    if (auto const marker = platform::FindMarker(reference, markers, &seen))
        return PositionTicks(marker->at);
    if (seen == 0) {
        error = "no marker '" + name + "' in the run (see --list)";
    } else {
        // Looked up again as its first occurrence, so the message spells the name as the run does.
        name = platform::FindMarker({ name, 1 }, markers)->name;
        error = "the marker '" + name + "' comes " + std::to_string(seen) + " time" + (seen == 1 ? "" : "s") + " only (see --list)";
    }
    return std::nullopt;
}

}
