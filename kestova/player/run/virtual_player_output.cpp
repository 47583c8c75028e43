/*
 * Plays out waits on a clock that moves only inside wait_until(). Commands go from a map ordered
 * by time to a queue once due, and next_command() takes them from its front.
 */
#include "kestova/player/run/virtual_player_output.h"

#include <algorithm>

namespace kestova::player {

void VirtualPlayerOutput::present(Display const& display)
{
    ++m_presented_count;
    if (m_presented)
        m_presented(display);
}

void VirtualPlayerOutput::release_due()
{
    while (!m_scheduled.empty() && m_scheduled.begin()->first <= m_now) {
        m_due.push_back(m_scheduled.begin()->second);
        m_scheduled.erase(m_scheduled.begin());
    }
}

void VirtualPlayerOutput::wait_until(Clock::time_point deadline, bool /*precise*/)
{
    release_due();
    if (!m_due.empty())
        return;
    // A command due before the deadline cuts the wait short: from 0, with one at 5 ms and a
    // deadline of 20 ms, the clock stops at 5 ms.
    if (!m_scheduled.empty() && m_scheduled.begin()->first < deadline) {
        m_now = std::max(m_now, m_scheduled.begin()->first);
        release_due();
        return;
    }
    // The clock must not jump to max(), so an endless wait ends by queueing a command instead.
    if (deadline == Clock::time_point::max()) {
        auto const command = m_idle ? m_idle() : std::nullopt;
        m_due.push_back(command ? *command : PlayerCommand { PlayerAction::Quit });
        return;
    }
    m_now = std::max(m_now, deadline);
}

std::optional<PlayerCommand> VirtualPlayerOutput::next_command()
{
    release_due();
    if (m_due.empty())
        return std::nullopt;
    auto const command = m_due.front();
    m_due.pop_front();
    return command;
}

}
