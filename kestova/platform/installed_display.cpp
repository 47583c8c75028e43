// The one display of the process that the library reaches: installed by the program (unless the
// recorder runs it, platform/recorder_link.h), or the default display when none is
// (platform/default_display.h); and what is announced to it.
#include "kestova/platform/default_display.h"
#include "kestova/platform/display.h"
#include "kestova/platform/marker.h"
#include "kestova/platform/recorder_link.h"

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
    // A run for the recorder keeps its display, whatever the program installs.
    Display* const linked = RecorderLinkDisplay();
    g_installed = linked ? linked : &display;
    g_program_installed = true;
}

Display& CurrentDisplay()
{
    if (!g_installed) {
        Display* const linked = RecorderLinkDisplay();
        g_installed = linked ? linked : g_program_installed ? &FallbackDisplay() : &DefaultDisplay();
    }
    return *g_installed;
}

Display* DisplayInUse() { return g_installed; }

void AnnouncePhase(std::string_view name, std::string_view label) { CurrentDisplay().mark({ MarkerKind::Phase, name, label }); }

void AnnounceTransition(std::string_view name) { CurrentDisplay().mark({ MarkerKind::Transition, name, name }); }

void AnnounceTransitionDone() { CurrentDisplay().transition_done(); }

}
