/*
 * Steps the playing speed through a fixed list and builds the texts a viewer reads: the one-line
 * help, the full key list and the window title. Both help texts come from the entries of
 * PlayerHelp(), are built on first use and stay in function statics, so the views returned remain
 * valid between calls. PlayerTitle builds a new string each time from the view it is given.
 */
#include "kestova/player/run/player_controls.h"

#include "kestova/player/panels/player_help.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace kestova::player {

namespace {

// Must stay in ascending order: both searches below return the first step they find past the
// current speed.
constexpr std::array<double, 5> kSpeeds { 0.25, 0.5, 1, 2, 4 };

std::string SpeedText(double speed)
{
    char text[32];
    std::snprintf(text, sizeof text, "\xC3\x97%g", speed); // U+00D7 MULTIPLICATION SIGN
    return text;
}

}

std::span<double const> SpeedSteps() { return kSpeeds; }

// The speed need not be a step itself: 3 goes up to 4, and 4 stays 4.
double FasterSpeed(double speed)
{
    for (double const step : kSpeeds)
        if (step > speed)
            return step;
    return speed;
}

double SlowerSpeed(double speed)
{
    // From the top down, so the first smaller step is the nearest: 3 goes to 2, and 0.25 stays.
    for (auto step = kSpeeds.rbegin(); step != kSpeeds.rend(); ++step)
        if (*step < speed)
            return *step;
    return speed;
}

std::string_view PlayerHelpLine(bool bar)
{
    auto const make = [](bool with_bar) {
        std::string text;
        // Entries that need the bar are left out of the text made without it. The separator goes
        // before each brief but the first.
        for (auto const& entry : PlayerHelp())
            if (!entry.brief.empty() && (with_bar || !entry.bar))
                (text += text.empty() ? "" : " \xC2\xB7 ") += entry.brief;
        return text;
    };
    static std::string const with_bar = make(true);
    static std::string const without_bar = make(false);
    return bar ? with_bar : without_bar;
}

std::string_view PlayerKeysHelp()
{
    static std::string const text = [] {
        std::string help;
        bool mouse = true;
        // The column of what a key does starts two spaces past the longest key.
        std::size_t column = 0;
        for (auto const& entry : PlayerHelp())
            column = std::max(column, entry.keys.size() + 2);
        for (auto const& entry : PlayerHelp()) {
            // A heading opens the text and each change between keys and mouse, so entries of one
            // kind must stand together in PlayerHelp() to share one heading.
            if (help.empty() || entry.mouse != mouse)
                help += entry.mouse ? "The mouse in the window:\n" : "Keys in the window:\n";
            mouse = entry.mouse;
            std::string keys(entry.keys);
            // Pads with spaces: if the longest key text takes 10 bytes, each is filled to 12.
            keys.resize(column, ' ');
            ((help += "  ") += keys) += entry.what;
            help += '\n';
        }
        return help;
    }();
    return text;
}

std::string PlayerTitle(std::string_view prefix, PlayerView const& view)
{
    std::string title(prefix);
    title += " \xE2\x80\x94 "; // U+2014 EM DASH
    if (view.help)
        return title += PlayerHelpLine(view.bar);
    auto const separator = " \xC2\xB7 "; // U+00B7 MIDDLE DOT
    // Phase and transition bring their separator after them, since the figures always follow; the
    // optional parts after the figures put it in front, so none is left dangling.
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
    if (!view.notice.empty())
        (title += separator) += view.notice;
    return title;
}

}
