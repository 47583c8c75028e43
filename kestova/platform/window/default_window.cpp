// The window of a program that installs no display of its own (platform/default_display.h).
// The window library's link flags name kestova_window_default_display, so this unit is linked
// into every program linked with the window library, and registers its window at start-up.
#include "kestova/platform/default_display.h"
#include "kestova/platform/program_name.h"
#include "kestova/platform/window/window_display.h"

namespace kestova::platform {

namespace {

std::unique_ptr<Display> OpenWindow(std::string& error) { return WindowDisplay::Open(ProgramName(), error); }

struct Registration {
    Registration() { RegisterWindowOpener(OpenWindow); }
} const g_registration;

}

}

extern "C" void kestova_window_default_display() { }
