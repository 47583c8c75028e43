// The display of a program that installs none of its own (platform::InstallDisplay). Linked
// with the window library (kestova::window, kestova-window.pc), a program gets a window,
// titled with its name, at the first use of the display; it appears with the first picture
// (the mode switch or the first frame). Where no window can be opened, one line on stderr says
// so and the program runs headless. Linked without it, a program runs headless, and says so in
// the same line where a screen is there (DISPLAY or WAYLAND_DISPLAY set).
//
// A program says what it wants before it first uses the display, in the environment or in
// code; the environment, when set, wins, so a run can be set up from outside:
//
//     KESTOVA_DISPLAY=headless      ChooseDisplay(DisplayChoice::Headless)
//     KESTOVA_DISPLAY=window        ChooseDisplay(DisplayChoice::Window)
//
// Asked for by name, a window that cannot be opened ends the program with status 1 and one
// line on stderr; any other value of KESTOVA_DISPLAY ends it with status 2.
//
// A program that installs a display itself keeps control: once it has, the library falls back
// to a headless display when that one goes, never to a window.
#pragma once

#include "kestova/platform/language_standard.h"

#include <memory>
#include <string>

namespace kestova::platform {

class Display;

enum class DisplayChoice { Automatic, Headless, Window };

// Takes effect only before the first use of the display (SetDisplayMode, a drawing, a wait):
// called later, it changes nothing and says so in one line on stderr.
void ChooseDisplay(DisplayChoice choice);

// How the window library opens a window: nullptr, with `error` set, when it cannot. The window
// library registers it when it is linked in.
using WindowOpener = std::unique_ptr<Display> (*)(std::string& error);
void RegisterWindowOpener(WindowOpener opener);

// The display chosen as above, made at the first call. Once it has gone (at the end of the
// process), a headless display serves.
Display& DefaultDisplay();

// A headless display that serves after a program's own display has gone.
Display& FallbackDisplay();

}
