/*
 * Answers a query about one pixel in two stages: its index and colours come from the picture and
 * table on view, then its last change from the run's history, if one is kept.
 */
#include "kestova/player/study/pixel_inspection.h"

#include "kestova/player/run/seekable_display.h"
#include "kestova/platform/vga6_widening.h"

namespace kestova::player {

std::optional<PixelInspection> SeekableDisplay::inspect(int x, int y) const
{
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
        return std::nullopt;
    PixelInspection answer;
    answer.x = x;
    answer.y = y;
    answer.index = screen()[PixelOffset(x, y)];
    for (std::size_t c = 0; c < 3; ++c) {
        answer.vga6[c] = colors_vga6()[answer.index * 3u + c];
        answer.rgb8[c] = WidenVga6(answer.vga6[c]);
    }
    if (!history_on_view())
        return answer;
    answer.history_known = true;
    if (auto const change = m_study.history()->last_change(x, y)) {
        answer.changed_frame = change->frame;
        // A writer is a position in the log's markers; kNoWriter fails this bound, leaving a frame
        // without a marker.
        if (change->writer < m_log.markers().size())
            answer.changed_by = m_log.markers()[change->writer];
    }
    return answer;
}

}
