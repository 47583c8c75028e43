/*
 * Formats a run's played markers as text in memory, either as bare lines or as an aligned table
 * with a heading, and leaves the printing to the caller.
 */
#include "programs/showcase-record/marker_listing.h"

#include <cmath>
#include <cstdio>

namespace kestova::recorder {

namespace {

char const* KindName(platform::MarkerKind kind) { return kind == platform::MarkerKind::Phase ? "phase" : "transition"; }

}

std::string MarkerLines(std::vector<platform::PlayedMarker> const& markers)
{
    std::string text;
    for (auto const& marker : markers) {
        char line[128];
        // The fixed buffer takes only the number. The name can be of any length, so it is appended
        // to the string afterwards, where it cannot be cut off.
        std::snprintf(line, sizeof line, "%lld ", static_cast<long long>(std::llround(marker.at.time_us())));
        (text += line) += marker.name;
        text += '\n';
    }
    return text;
}

std::string MarkerTable(std::vector<platform::PlayedMarker> const& markers)
{
    std::string text = "    time   frame  kind        name\n";
    for (auto const& marker : markers) {
        char line[128];
        std::snprintf(line, sizeof line, "%8.3f  %6llu  %-10s  ", marker.at.seconds(), static_cast<unsigned long long>(marker.at.frame),
            KindName(marker.kind));
        (text += line) += marker.name;
        // A label equal to the name is left out; name "A" with label "B" gives "A (B)".
        if (marker.label != marker.name)
            ((text += " (") += marker.label) += ")";
        text += '\n';
    }
    return text;
}

}
