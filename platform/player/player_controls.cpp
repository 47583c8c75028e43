/*
 * Holds the speeds the player steps through and the words it shows: the two key helps and the
 * window title made from a PlayerView. Nothing here keeps state; each result follows from the
 * arguments and constants. Signs outside ASCII are spelt as UTF-8 bytes.
 */
#include "kestova/platform/player/player_controls.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace kestova::platform {

namespace {

// Must stay in rising order: both searches below stop at the first step that fits.
constexpr std::array<double, 5> kSpeeds { 0.25, 0.5, 1, 2, 4 };

std::string SpeedText(double speed)
{
    // %g drops needless zeros, giving ×0.25 and ×2.
    char text[32];
    std::snprintf(text, sizeof text, "\xC3\x97%g", speed); // U+00D7 MULTIPLICATION SIGN
    return text;
}

}

std::span<double const> SpeedSteps() { return kSpeeds; }

// A speed between steps goes to the next one up: 1 and 1.5 both give 2. From 4 on, `speed` comes
// back as it is.
double FasterSpeed(double speed)
{
    for (double const step : kSpeeds)
        if (step > speed)
            return step;
    return speed;
}

// Searches from the fast end: 2 and 1.5 both give 1, and 0.25 stays.
double SlowerSpeed(double speed)
{
    for (auto step = kSpeeds.rbegin(); step != kSpeeds.rend(); ++step)
        if (*step < speed)
            return *step;
    return speed;
}

std::string_view PlayerHelpLine()
{
    return "Space pause \xC2\xB7 \xE2\x86\x90/\xE2\x86\x92 frame \xC2\xB7 Shift+\xE2\x86\x90/\xE2\x86\x92 marker \xC2\xB7 PgUp/PgDn 10 s \xC2\xB7 "
           "Home start \xC2\xB7 End finale \xC2\xB7 +/- speed \xC2\xB7 L loop \xC2\xB7 S save frame \xC2\xB7 Shift+S save clip \xC2\xB7 F1 or ? this help";
}

std::string_view PlayerKeysHelp()
{
    return "Keys in the window:\n"
           "  Space              pause, go on\n"
           "  Right, Left        one frame forward, back (and pause)\n"
           "  Shift+Right/Left   to the next, previous marker (phase or transition)\n"
           "  Page Down, Page Up ten seconds forward, back\n"
           "  Home, End          to the start, to the finale\n"
           "  +, -               speed x0.25, x0.5, x1, x2, x4\n"
           "  L                  loop the transition (or phase) in progress; again to stop\n"
           "  S                  save the frame on view as a PNG (see --save-dir)\n"
           "  Shift+S            save the transition (or phase) in progress as a GIF\n"
           "  F1, ?              a help line in the title\n"
           "  F11, Alt+Enter     fullscreen\n"
           "  Escape, Q          close the window\n"
           "Once a key or a click has been used, the end of the run stays on view, paused:\n"
           "Space or Home plays it again, Escape or Q closes the window.\n";
}

std::string PlayerTitle(std::string_view prefix, PlayerView const& view)
{
    std::string title(prefix);
    title += " \xE2\x80\x94 "; // U+2014 EM DASH
    if (view.help)
        return title += PlayerHelpLine();
    auto const separator = " \xC2\xB7 "; // U+00B7 MIDDLE DOT
    // Phase and transition put the separator after themselves, as the figures always follow;
    // "paused" and the speed put it before. Frame 2311 paused at double speed ends "frame 2311 ·
    // paused · ×2".
    if (!view.phase.empty())
        (title += view.phase) += separator;
    if (!view.transition.empty())
        (title += view.transition) += separator;
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.2f s%sframe %llu", view.seconds, separator, static_cast<unsigned long long>(view.frame));
    title += figures;
    if (view.paused)
        (title += separator) += "paused";
    if (view.speed != 1)
        (title += separator) += SpeedText(view.speed);
    return title;
}

}
