/*
 * Forwards phase and transition announcements to the current display at once; a transition's name
 * serves as its label too.
 */
#include "platform/marker.h"

#include "platform/display.h"

namespace kestova::platform {

void AnnouncePhase(std::string_view name, std::string_view label) { CurrentDisplay().mark({ MarkerKind::Phase, name, label }); }

void AnnounceTransition(std::string_view name) { CurrentDisplay().mark({ MarkerKind::Transition, name, name }); }

void AnnounceTransitionDone() { CurrentDisplay().transition_done(); }

}
