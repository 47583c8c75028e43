/*
 * Looks up a transition's catalogue entry and runs its play function between two announcements,
 * start and done.
 */
#include "kestova/platform/marker.h"
#include "showcase/showcase.h"

namespace kestova::showcase {

void Play(Transition transition, Page const& page, std::uint16_t cycles)
{
    TransitionEntry const& entry = EntryOf(transition);
    platform::AnnounceTransition(entry.name);
    entry.play(page, cycles);
    platform::AnnounceTransitionDone();
}

}
