// The showcase's command-line options for the player: where the run starts, at what speed,
// paused or not; and the player's keys in the help text.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>

#include "platform/player/seekable_display.h"

namespace kestova::showcase {

class PlayerOptions {
public:
    // Adds --at, --frame, --speed and --paused to `app`, and the keys to its help footer.
    explicit PlayerOptions(CLI::App& app);

    // Once `app` has parsed the arguments: what they ask for.
    void apply(platform::PlayerSettings& settings) const;

private:
    double m_at_seconds = 0;
    std::uint64_t m_frame = 0;
    double m_speed = 1;
    bool m_paused = false;
    CLI::Option* m_at = nullptr;
    CLI::Option* m_frame_option = nullptr;
};

}
