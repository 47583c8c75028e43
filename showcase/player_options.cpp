/*
 * Binds the options to the members, which CLI11 fills while parsing, so this object must stay in
 * place until then.
 */
#include "showcase/player_options.h"

#include <string>

namespace kestova::showcase {

PlayerOptions::PlayerOptions(CLI::App& app)
{
    m_at = app.add_option("--at", m_at_seconds, "Start at this run time, in seconds")->check(CLI::NonNegativeNumber);
    m_frame_option = app.add_option("--frame", m_frame, "Start at this frame (numbered from 0, as the recorder's trace lines)")->excludes(m_at);
    app.add_option("--speed", m_speed, "Speed, 0.25 to 4 (1: the scripted pace)")->check(CLI::Range(0.25, 4.0));
    app.add_flag("--paused", m_paused, "Start paused");
    app.footer(std::string(platform::PlayerKeysHelp()));
}

void PlayerOptions::apply(platform::PlayerSettings& settings) const
{
    // An option tests true once given, so --frame 0 counts too; with neither given, the settings
    // keep their own start.
    if (*m_frame_option)
        settings.start_frame = m_frame;
    else if (*m_at)
        settings.start_seconds = m_at_seconds;
    settings.speed = m_speed;
    settings.paused = m_paused;
}

}
