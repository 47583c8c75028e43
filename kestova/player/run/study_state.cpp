/*
 * Keeps the study views' switches and the one pixel history they share. Toggling only flips a
 * switch; want_history() then starts or drops the history to match, and start_pass() empties it
 * for a replay. A history begun late answers for no frame until that replay.
 */
#include "kestova/player/run/study_state.h"

namespace kestova::player {

StudyState::StudyState(bool inspector, bool color_grid, bool changes, bool keep_history)
    : m_inspector(inspector)
    , m_color_grid(color_grid)
    , m_changes(changes)
    , m_keep_history(keep_history)
{
}

void StudyState::toggle_color_grid()
{
    // The highlight lights pixels of a colour picked in the grid.
    m_color_grid = !m_color_grid;
    if (!m_color_grid)
        m_highlight = -1;
}

void StudyState::highlight(std::uint64_t index)
{
    // With 7 lit, 7 gives -1 and 9 gives 9; 300 fails the range test first, so the cast never sees
    // it.
    m_highlight = index < 256 && static_cast<int>(index) != m_highlight ? static_cast<int>(index) : -1;
}

bool StudyState::want_history(bool begun)
{
    if (!m_inspector && !m_color_grid && !m_changes && !m_keep_history) {
        m_history.reset();
        m_history_complete = false;
        return false;
    }
    if (m_history)
        return false;
    m_history = std::make_unique<PixelHistory>();
    m_history_complete = !begun;
    return begun;
}

void StudyState::start_pass()
{
    if (!m_history)
        return;
    m_history->reset();
    m_history_complete = true;
}

bool StudyState::history_on_view(std::uint64_t frame) const
{
    return m_history && m_history_complete && m_history->on_view_frame() == frame;
}

void StudyState::describe(PlayerView& view) const
{
    view.inspector = m_inspector;
    view.color_grid = m_color_grid;
    view.changes = m_changes;
    view.highlight = m_highlight;
}

}
