/*
 * Two serials tell what the output has yet to learn: a change raises one, and shown() copies it to
 * the other.
 */
#include "kestova/player/run/viewer_state.h"

#include <utility>

namespace kestova::player {

void ViewerState::notify(std::string notice)
{
    m_notice = std::move(notice);
    m_notice_in_title = true;
    ++m_notice_serial;
    ++m_view_serial;
}

void ViewerState::command_given()
{
    // With no notice in the title the serial stays, so a command alone does not make the view
    // differ.
    if (!m_notice_in_title)
        return;
    m_notice_in_title = false;
    ++m_view_serial;
}

void ViewerState::describe(PlayerView& view) const
{
    view.help = m_help;
    view.crt = m_crt;
    view.notice = m_notice;
    view.notice_serial = m_notice_serial;
}

void ViewerState::shown(std::string title, Clock::time_point now)
{
    m_title_shown = std::move(title);
    m_title_shown_at = now;
    m_view_serial_shown = m_view_serial;
}

}
