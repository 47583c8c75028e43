// Which study views are on (the inspector, the colour table, the changed pixels, a highlighted
// colour index) and the pixel history they read, kept while one is on (or asked for from the
// start). A history begun once the run has begun is complete only after the run has been
// played again up to the frame on view: the display does that when want_history() says so.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <memory>

#include "kestova/player/run/player_controls.h"
#include "kestova/player/study/pixel_history.h"

namespace kestova::player {

class StudyState {
public:
    StudyState(bool inspector, bool color_grid, bool changes, bool keep_history);

    void toggle_inspector() { m_inspector = !m_inspector; }
    void toggle_color_grid();
    void toggle_changes() { m_changes = !m_changes; }
    // Lights colour index `index`; the same again, or one above 255, puts it out.
    void highlight(std::uint64_t index);
    bool changes() const { return m_changes; }

    // Starts or drops the history as the views now ask; true when one was started after the
    // run had `begun`, so that it is to be played again for it.
    bool want_history(bool begun);
    PixelHistory* history() const { return m_history.get(); }
    // The run is played again from its start: the history holds from there.
    void start_pass();
    // Whether the history tells the frame `frame` on view, and everything before it.
    bool history_on_view(std::uint64_t frame) const;
    void describe(PlayerView& view) const;

private:
    bool m_inspector;
    bool m_color_grid;
    bool m_changes;
    bool m_keep_history;
    int m_highlight = -1; // PlayerView::highlight
    std::unique_ptr<PixelHistory> m_history;
    bool m_history_complete = false; // kept from the start of this pass
};

}
