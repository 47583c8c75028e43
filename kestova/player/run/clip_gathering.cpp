#include "kestova/player/run/clip_gathering.h"

#include <utility>

namespace kestova::player {

ClipGathering::ClipGathering(PlayedSpan span, SeekTarget back, std::unique_ptr<ClipWriter> writer)
    : m_span(span)
    , m_back(std::move(back))
    , m_writer(std::move(writer))
{
}

ClipGathering::Next ClipGathering::frame(FrameReason reason, std::uint32_t duration_us, std::uint64_t frame, std::optional<std::uint64_t> end,
    ScreenBuffer const& screen, ColorTable const& colors)
{
    // Whatever has not ended by the end of the run ends there.
    if (reason == FrameReason::End && !end)
        end = frame;
    bool failed = false;
    if (reason != FrameReason::End && frame >= m_span.first && (!end || frame < *end)) {
        // Every frame as it came, repeats too: a GIF's timing rounds at each frame's end.
        auto& saved = *m_frame;
        saved.reason = reason;
        saved.duration_us = duration_us;
        saved.screen = screen;
        saved.colors_vga6 = colors;
        if (m_writer->frame(m_pass, saved))
            return Next::Frames;
        failed = true;
    } else if (!end || frame < *end) {
        return Next::Frames;
    }
    if (!failed && m_pass + 1 < m_writer->passes()) {
        ++m_pass;
        return Next::Pass;
    }
    return Next::Done;
}

}
