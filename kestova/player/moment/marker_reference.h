// A marker named by a viewer or an option: "WipeTour1", "wipe tour 1" or "BoxShrink:2" (the
// second time it comes, counted from 1). Names and labels match in any case, as people type them.
// Text that may name a time or a frame as well is read by ReadRunMoment (run_moment.h).
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kestova/platform/run_position.h"

namespace kestova::player {

struct MarkerReference {
    std::string name;              // a marker's name or label, in any case
    unsigned long occurrence = 1;  // from 1
};

// Nothing when the text is empty or what follows a colon is not a count from 1.
std::optional<MarkerReference> ParseMarkerReference(std::string_view text);

// Whether `marker` is one the reference names (whichever time it comes).
bool NamesMarker(MarkerReference const& reference, PlayedMarker const& marker);
bool NamesMarker(MarkerReference const& reference, Marker const& marker);

// The marker the reference names among `markers` (in run order), or nullptr; `seen` (when
// given) tells how often a marker of that name came.
PlayedMarker const* FindMarker(MarkerReference const& reference, std::span<PlayedMarker const> markers, unsigned long* seen = nullptr);

}
