// Markers: a program names what it is playing (a phase of its script, a transition by its
// routine name) so a display can show it, list it and seek to it. A marker is no frame: it
// changes no picture and costs a call.
#pragma once

#include "kestova/platform/language_standard.h"

#include <string_view>

namespace kestova::platform {

enum class MarkerKind { Phase, Transition };

// What a display is told. `name` is the marker's identifier ("WipeTour2", "BoxGrow"); `label`
// is how people read it ("wipe tour 2"); for a transition both are its routine name. The
// views are valid during the call only.
struct Marker {
    MarkerKind kind;
    std::string_view name;
    std::string_view label;
};

// Announce to the installed display: from here on the program plays this phase, or this
// transition (up to the next transition or phase).
void AnnouncePhase(std::string_view name, std::string_view label);
void AnnounceTransition(std::string_view name);
// The transition announced last has played its last frame: what follows (a pause of the
// script) is no part of it.
void AnnounceTransitionDone();

}
