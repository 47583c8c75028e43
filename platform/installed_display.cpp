// The one display of the process that the library reaches: installed by the program, or the
// headless display when none is; and what is announced to it.
#include "platform/display.h"
#include "platform/headless_display.h"
#include "platform/marker.h"

namespace kestova::platform {

namespace {
Display* g_installed = nullptr;
}

// A display that goes is no longer the installed one.
Display::~Display()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void InstallDisplay(Display& display) { g_installed = &display; }

Display& CurrentDisplay()
{
    if (!g_installed) {
        static HeadlessDisplay fallback;
        g_installed = &fallback;
    }
    return *g_installed;
}

void AnnouncePhase(std::string_view name, std::string_view label) { CurrentDisplay().mark({ MarkerKind::Phase, name, label }); }

void AnnounceTransition(std::string_view name) { CurrentDisplay().mark({ MarkerKind::Transition, name, name }); }

}
