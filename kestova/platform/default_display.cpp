/*
 * Makes the default display on the first call of DefaultDisplay and hands out the same one
 * afterwards. ChooseDisplay and RegisterWindowOpener only store values in globals;
 * MakeDefaultDisplay reads them once, after the environment has had its say, so both have to come
 * before that first call. The outcome is a window, a headless display or the end of the process.
 */
#include "kestova/platform/default_display.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/program_name.h"

namespace kestova::platform {

namespace {

// Constant initialisation sets these before the constructor of any global runs, so an opener
// registered from such a constructor is not overwritten later.
constinit WindowOpener g_window_opener = nullptr;
constinit DisplayChoice g_choice = DisplayChoice::Automatic;
constinit bool g_made = false;

// Owns the default display; when it goes at the end of the process, later uses of the library
// (other objects' destructors) find the fallback instead of a dangling display.
struct DefaultOwner {
    std::unique_ptr<Display> display;
    ~DefaultOwner() { display.reset(); }
};
constinit DefaultOwner g_default;

DisplayChoice ChoiceInForce()
{
    // An empty value counts as unset. Names must match exactly: "Window" ends the process with
    // status 2.
    char const* const value = std::getenv("KESTOVA_DISPLAY");
    if (!value || !*value)
        return g_choice;
    std::string_view const name = value;
    if (name == "headless")
        return DisplayChoice::Headless;
    if (name == "window")
        return DisplayChoice::Window;
    std::fprintf(stderr, "%s: KESTOVA_DISPLAY is '%s': it takes 'headless' or 'window'\n", ProgramName(), value);
    std::exit(2);
}

bool ScreenIsThere()
{
    for (char const* name : { "DISPLAY", "WAYLAND_DISPLAY" })
        if (char const* value = std::getenv(name); value && *value)
            return true;
    return false;
}

std::unique_ptr<Display> MakeDefaultDisplay()
{
    auto const choice = ChoiceInForce();
    if (choice == DisplayChoice::Headless)
        return std::make_unique<HeadlessDisplay>();
    std::string error = "linked without the window library: kestova::window or kestova-window.pc";
    // With no opener, Automatic goes headless in the branch below, while Window falls through to
    // the exit with status 1. With an opener that fails, `error` carries its reason to the
    // messages further down.
    if (g_window_opener) {
        if (auto window = g_window_opener(error))
            return window;
    } else if (choice == DisplayChoice::Automatic) {
        // Where a screen is there to be used, a run that shows nothing is no silent surprise.
        if (ScreenIsThere())
            std::fprintf(stderr, "%s: no window (%s): running headless, nothing is shown\n", ProgramName(), error.c_str());
        return std::make_unique<HeadlessDisplay>();
    }
    if (choice == DisplayChoice::Window) {
        std::fprintf(stderr, "%s: no window: %s\n", ProgramName(), error.c_str());
        std::exit(1);
    }
    std::fprintf(stderr, "%s: no window (%s): running headless, nothing is shown\n", ProgramName(), error.c_str());
    return std::make_unique<HeadlessDisplay>();
}

}

void ChooseDisplay(DisplayChoice choice)
{
    if (g_made) {
        std::fprintf(stderr, "%s: ChooseDisplay comes after the display's first use (SetDisplayMode, a drawing, a wait): it changes nothing\n",
            ProgramName());
        return;
    }
    g_choice = choice;
}

void RegisterWindowOpener(WindowOpener opener) { g_window_opener = opener; }

Display& DefaultDisplay()
{
    if (!g_made) {
        // Set before the display is made, so a call back into DefaultDisplay meanwhile gets the
        // fallback instead of making a second display.
        g_made = true;
        g_default.display = MakeDefaultDisplay();
    }
    return g_default.display ? *g_default.display : FallbackDisplay();
}

Display& FallbackDisplay()
{
    static HeadlessDisplay fallback;
    return fallback;
}

}
