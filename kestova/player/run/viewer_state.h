// What the viewer has set for the view (the help, the CRT look) and been told (the notice), and
// what the output was last shown of it: the title, and a serial that counts changes to the loop,
// the hold and the notice, which a face that shows them learns of with the title.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <string>

#include "kestova/player/run/player_controls.h"
#include "kestova/player/run/player_output.h"

namespace kestova::player {

class ViewerState {
public:
    using Clock = PlayerOutput::Clock;

    explicit ViewerState(bool crt) : m_crt(crt) { }

    void toggle_help() { m_help = !m_help; }
    void toggle_crt() { m_crt = !m_crt; }
    // Without a bar, the title tells the notice until the next command.
    void notify(std::string notice);
    void command_given();
    bool notice_in_title() const { return m_notice_in_title; }
    // The loop, the hold or the notice changed.
    void changed() { ++m_view_serial; }
    // Help, CRT look and notice, as the view tells them.
    void describe(PlayerView& view) const;

    // Whether the output is to be told `title` (or what changed with it) now, and telling it.
    bool differs(std::string const& title) const { return title != m_title_shown || m_view_serial != m_view_serial_shown; }
    void shown(std::string title, Clock::time_point now);
    Clock::time_point title_shown_at() const { return m_title_shown_at; }

private:
    bool m_help = false;
    bool m_crt;
    std::string m_notice;
    std::uint64_t m_notice_serial = 0;
    bool m_notice_in_title = false;
    std::uint64_t m_view_serial = 0;
    std::uint64_t m_view_serial_shown = 0;
    std::string m_title_shown;
    Clock::time_point m_title_shown_at {};
};

}
