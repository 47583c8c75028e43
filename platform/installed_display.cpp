// The one display of the process that the library reaches: installed by the program, or the
// default display when none is (platform/default_display.h); and what is announced to it.
#include "platform/default_display.h"
#include "platform/display.h"
#include "platform/marker.h"

namespace kestova::platform {

namespace {
Display* g_installed = nullptr;
// Whether the program installed a display of its own: from then on it decides alone.
bool g_program_installed = false;
}

// A display that goes is no longer the installed one.
Display::~Display()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void InstallDisplay(Display& display)
{
    g_installed = &display;
    g_program_installed = true;
}

Display& CurrentDisplay()
{
    if (!g_installed)
        g_installed = g_program_installed ? &FallbackDisplay() : &DefaultDisplay();
    return *g_installed;
}

Display* DisplayInUse() { return g_installed; }

void AnnouncePhase(std::string_view name, std::string_view label) { CurrentDisplay().mark({ MarkerKind::Phase, name, label }); }

void AnnounceTransition(std::string_view name) { CurrentDisplay().mark({ MarkerKind::Transition, name, name }); }

void AnnounceTransitionDone() { CurrentDisplay().transition_done(); }

}
