#include "tools/showcase-record/run_point.h"

#include <algorithm>
#include <charconv>

namespace kestova::recorder {

bool NamesMarker(std::string const& text) { return !text.empty() && text.front() >= 'A' && text.front() <= 'Z'; }

bool MaybeMarker(std::string const& text) { return !text.empty() && text.front() >= 'a' && text.front() <= 'z'; }

namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The marker name `text` stands for: itself when a marker has it, else the one name whose
// spelling or label ("finale", as --list prints it) it is regardless of case.
std::string MarkerNameFor(std::string const& text, std::vector<platform::PlayedMarker> const& markers)
{
    if (std::any_of(markers.begin(), markers.end(), [&](platform::PlayedMarker const& m) { return m.name == text; }))
        return text;
    for (auto const& marker : markers)
        if (SameLetters(marker.name, text) || SameLetters(marker.label, text))
            return marker.name;
    return text;
}

}

Ticks PositionTicks(platform::RunPosition const& position)
{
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
        if (failure != std::errc {} || end != count.data() + count.size() || occurrence == 0) {
            error = "'" + count + "' after the marker's name is not a count from 1";
            return std::nullopt;
        }
    }
    name = MarkerNameFor(name, markers);
    unsigned long seen = 0;
    for (auto const& marker : markers)
        if (marker.name == name && ++seen == occurrence)
            return PositionTicks(marker.at);
    if (seen == 0)
        error = "no marker '" + name + "' in the run (see --list)";
    else
        error = "the marker '" + name + "' comes " + std::to_string(seen) + " time" + (seen == 1 ? "" : "s") + " only (see --list)";
    return std::nullopt;
}

}
