/*
 * Turns the player's command-line text into settings in stages. The constructor registers the
 * options, parsing by `app` fills the bound strings and flags, apply() converts what can be judged
 * without the run, and check_start() then holds the start against the scanned run's length and
 * markers. CLI11 keeps references to the members, so the object must stay in place until parsing
 * is over. An empty string from either check means nothing is wrong.
 */
#include "programs/showcase/player_options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kestova/player/moment/run_moment.h"
#include "kestova/platform/seconds_text.h"

namespace kestova::showcase {

namespace {

// The whole text must be one unsigned decimal: from_chars skips no blanks and takes no sign, so
// "-1", "12x" and a number too large for 64 bits all give nothing.
std::optional<std::uint64_t> ParseFrame(std::string const& text)
{
    std::uint64_t frame = 0;
    auto const [end, failure] = std::from_chars(text.data(), text.data() + text.size(), frame);
    if (text.empty() || failure != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return frame;
}

}

std::optional<double> ParseNumber(std::string const& text) { return platform::ParseSeconds(text); }

PlayerOptions::PlayerOptions(CLI::App& app)
{
    m_at_option = app.add_option("--at", m_at,
                         "Start at this run time, in seconds (61.4), at a frame (#2311), or after this marker: a phase or transition as "
                         "showcase-record --list names it, by name or label in any case (WipeTour1, BoxShrink:2 for its second time)")
                      ->type_name("SECONDS|#FRAME|MARKER");
    m_frame_option = app.add_option("--frame", m_frame, "Start at this frame (numbered from 0, as the recorder's trace lines)")
                         ->type_name("FRAME")
                         ->excludes(m_at_option);
    m_speed_option = app.add_option("--speed", m_speed, "Speed, 0.25 to 4 (1: the scripted pace)")->type_name("SPEED");
    app.add_flag("--paused", m_paused, "Start paused");
    app.add_flag("--no-bar", m_no_bar, "Show the picture alone: no bar of controls, nor its go-to field (G) and mouse controls (the help then shows in the title)");
    app.add_flag("--crt", m_crt, "Show the picture as a tube monitor would (C turns it on and off)");
    app.footer(std::string(player::PlayerKeysHelp()));
}

std::string PlayerOptions::apply(player::PlayerSettings& settings) const
{
    // The dereferenced Option is true when the argument was given. The parser refuses --frame
    // together with --at, so the order of these branches decides nothing.
    if (*m_frame_option) {
        auto const frame = ParseFrame(m_frame);
        if (!frame)
            return "--frame must be a frame number, 0 or more";
        settings.start_frame = *frame;
    } else if (*m_at_option) {
        // Read as the go-to field reads it; the run's end and markers are checked by check_start().
        std::string error;
        auto const moment = player::ReadRunMoment(m_at, {}, error);
        if (!moment)
            return "--at " + error;
        switch (moment->kind) {
        case player::RunMoment::Kind::Seconds:
            settings.start_seconds = moment->seconds;
            break;
        case player::RunMoment::Kind::Frame:
            settings.start_frame = moment->frame;
            break;
        case player::RunMoment::Kind::Marker:
            settings.start_marker = m_at;
            break;
        }
    }
    // A start may already be in `settings` here: --at 5 --speed 9 sets it and still returns an
    // error, so the caller must not use `settings` after one.
    if (*m_speed_option) {
        auto const speed = ParseNumber(m_speed);
        if (!speed || *speed < 0.25 || *speed > 4)
            return "--speed must be a number from 0.25 to 4";
        settings.speed = *speed;
    }
    // Written whether or not the flags were given, unlike the start and speed, which otherwise
    // keep what `settings` held.
    settings.paused = m_paused;
    settings.bar = !m_no_bar;
    settings.crt = m_crt;
    return {};
}

bool PlayerOptions::starts_elsewhere() const { return *m_frame_option || *m_at_option; }

std::string PlayerOptions::check_start(std::uint64_t end_frame, double run_seconds, std::vector<platform::PlayedMarker> const& markers) const
{
    char text[160];
    if (*m_frame_option) {
        // Text that is no number passes here, as apply() has reported it. With end_frame 4199,
        // frame 4199 is accepted and 4200 is not.
        if (auto const frame = ParseFrame(m_frame); frame && *frame > end_frame) {
            std::snprintf(text, sizeof text, "--frame %llu is past the end of the run (frames 0 to %llu)", static_cast<unsigned long long>(*frame),
                static_cast<unsigned long long>(end_frame));
            return text;
        }
    } else if (*m_at_option) {
        player::KnownRun const run { end_frame + 1, run_seconds, markers, true };
        std::string error;
        if (!player::ReadRunMoment(m_at, run, error))
            return "--at " + error;
    }
    return {};
}

}
