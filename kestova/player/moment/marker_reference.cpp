/*
 * Turns a typed name, with or without a count, into a reference and matches it against a run's
 * markers. Parsing copies the text, so a reference outlives what was typed. The search first
 * settles which marker name is meant, then counts that name alone in the order given. Its result
 * points into the caller's markers and is good only while they are.
 */
#include "kestova/player/moment/marker_reference.h"

#include <algorithm>
#include <charconv>

namespace kestova::player {

namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}

std::optional<MarkerReference> ParseMarkerReference(std::string_view text)
{
    MarkerReference reference { std::string(text) };
    // The first colon splits the text and the rest must be a number to its last character:
    // "BoxGrow:2" gives 2, while "BoxGrow:", "BoxGrow:0", "BoxGrow:2x" and a count too large for
    // the type give nothing.
    if (auto const colon = text.find(':'); colon != std::string_view::npos) {
        reference.name = std::string(text.substr(0, colon));
        std::string_view const count = text.substr(colon + 1);
        auto const [end, failure] = std::from_chars(count.data(), count.data() + count.size(), reference.occurrence);
        if (failure != std::errc {} || end != count.data() + count.size() || reference.occurrence == 0)
            return std::nullopt;
    }
    if (reference.name.empty())
        return std::nullopt;
    return reference;
}

bool NamesMarker(MarkerReference const& reference, Marker const& marker)
{
    return SameLetters(marker.name, reference.name) || SameLetters(marker.label, reference.name);
}

bool NamesMarker(MarkerReference const& reference, PlayedMarker const& marker)
{
    return NamesMarker(reference, Marker { marker.kind, marker.name, marker.label });
}

PlayedMarker const* FindMarker(MarkerReference const& reference, std::span<PlayedMarker const> markers, unsigned long* seen)
{
    // The name as a marker spells it, when one does: another marker whose label reads the same
    // (a phase labelled like a transition) is not counted with it.
    std::string_view name;
    for (auto const& marker : markers)
        if (SameLetters(marker.name, reference.name)) {
            name = marker.name;
            break;
        }
    // Labels are tried only when no marker's name matches; the first label that does lends its
    // marker's name to the count below.
    if (name.empty())
        for (auto const& marker : markers)
            if (SameLetters(marker.label, reference.name)) {
                name = marker.name;
                break;
            }
    unsigned long count = 0;
    PlayedMarker const* found = nullptr;
    // Counting goes on past the match so that `seen` is the total: "BoxGrow:20" against ten of
    // them gives nullptr and 10.
    for (auto const& marker : markers)
        if (!name.empty() && marker.name == name && ++count == reference.occurrence)
            found = &marker;
    if (seen)
        *seen = count;
    return found;
}

}
