// The showcase's command-line options for the player: where the run starts (a time, a frame or
// a marker), at what speed,
// paused or not; and the player's keys in the help text. Values are read as text and checked
// here, so that a wrong one is named in words.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kestova/player/run/seekable_display.h"

namespace kestova::showcase {

class PlayerOptions {
public:
    // Adds --at, --frame, --speed, --paused, --no-bar and --crt to `app`, and the keys to its help footer.
    explicit PlayerOptions(CLI::App& app);

    // Once `app` has parsed the arguments: what they ask for into `settings`, or what is wrong
    // with them, in words ("--at x!: not a time, frame or marker ..."). An --at is read as the
    // go-to field reads it (player/moment/run_moment.h).
    std::string apply(player::PlayerSettings& settings) const;

    // Whether a start is asked for: then the run is scanned for check_start().
    bool starts_elsewhere() const;
    // What is wrong with the start for a run of `end_frame` + 1 frames over `run_seconds`, with
    // these markers.
    std::string check_start(std::uint64_t end_frame, double run_seconds, std::vector<platform::PlayedMarker> const& markers) const;

private:
    std::string m_at;
    std::string m_frame;
    std::string m_speed;
    bool m_paused = false;
    bool m_no_bar = false;
    bool m_crt = false;
    CLI::Option* m_at_option = nullptr;
    CLI::Option* m_frame_option = nullptr;
    CLI::Option* m_speed_option = nullptr;
};

// A run time or speed as people write it: digits with at most a point and an exponent, finite,
// 0 or more; nothing for anything else.
std::optional<double> ParseNumber(std::string const& text);

}
