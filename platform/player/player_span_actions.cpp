// The seekable run's loops, saves and marker seeks: what plays (a transition, else a phase) is
// found from the markers met so far (played_span.h) and replayed with the same mechanism as any
// seek backwards.
#include <utility>

#include "kestova/platform/player/seekable_display.h"

namespace kestova::platform {

std::optional<std::uint64_t> SeekableDisplay::span_end(PlayedSpan const& span) const
{
    return SpanEnd(span, m_markers, m_transition_ends, m_end_frame);
}

void SeekableDisplay::toggle_loop()
{
    if (m_loop)
        m_loop.reset();
    else
        m_loop = SpanInProgress(m_markers, m_transition_ends, m_position.frame);
    ++m_view_serial;
}

// Called as the frame at the position is due: the frame after the loop's last goes back to its
// first. A seek under way passes by (a seek past the loop plays on from there).
void SeekableDisplay::loop_at_span_end()
{
    if (!m_loop || m_target || !m_restartable)
        return;
    if (auto const end = span_end(*m_loop); end && m_position.frame == *end && m_loop->first < *end) {
        m_target = Target { Target::Kind::Frame, m_loop->first, 0, {} };
        throw Restart {};
    }
}

void SeekableDisplay::save_picture()
{
    if (!m_settings.save_picture)
        return;
    SavedPicture picture { m_position.frame, screen(), colors_vga6() };
    notify(m_settings.save_picture(picture));
}

// The clip's frames come from playing the run again from its start, nothing presented, up to
// the frame after the span's last, once for each pass its writer asks for; then the run goes
// back to the frame on view, paused or not as it was. Only the frame at hand is kept.
void SeekableDisplay::start_gathering()
{
    if (!m_settings.save_clip || !m_restartable)
        return;
    auto const span = SpanInProgress(m_markers, m_transition_ends, m_position.frame);
    if (!span) {
        notify("nothing to save before the first marker");
        return;
    }
    auto writer = m_settings.save_clip(SavedClip { m_markers[span->marker].name, span->first });
    if (!writer)
        return;
    std::uint64_t const on_view_us = us_on_view(m_output.now());
    std::uint64_t const offset_us = m_holding && on_view_us > m_position.whole_us() ? on_view_us - m_position.whole_us() : 0;
    m_gathering = Gathering { *span, m_position.frame, offset_us, std::move(writer) };
    seek({ Target::Kind::Gather });
}

// Called as each frame is due (`End` for the end of the run), before it would be presented.
void SeekableDisplay::gather_frame(FrameReason reason, std::uint32_t duration_us)
{
    if (!m_gathering || !m_target || m_target->kind != Target::Kind::Gather)
        return;
    auto& gathering = *m_gathering;
    std::uint64_t const frame = m_position.frame;
    // Whatever has not ended by the end of the run ends there.
    auto end = span_end(gathering.span);
    if (reason == FrameReason::End && !end)
        end = frame;
    bool failed = false;
    if (reason != FrameReason::End && frame >= gathering.span.first && (!end || frame < *end)) {
        // Every frame as it came, repeats too: a GIF's timing rounds at each frame's end.
        auto& saved = *gathering.frame;
        saved.reason = reason;
        saved.duration_us = duration_us;
        saved.screen = screen();
        saved.colors_vga6 = colors_vga6();
        if (gathering.writer->frame(gathering.pass, saved))
            return;
        failed = true;
    } else if (!end || frame < *end) {
        return;
    }
    if (!failed && gathering.pass + 1 < gathering.writer->passes()) {
        ++gathering.pass;
        throw Restart {};
    }
    Gathering done = std::move(gathering);
    m_gathering.reset();
    notify(done.writer->finish());
    m_target = Target { Target::Kind::Frame, done.back_frame, done.back_offset_us, {} };
    if (done.back_frame < frame)
        throw Restart {};
}

void SeekableDisplay::seek_marker(std::string const& text)
{
    auto const reference = ParseMarkerReference(text);
    if (!reference) {
        notify("\"" + text + "\" names no marker (NAME or NAME:N)");
        return;
    }
    unsigned long seen = 0;
    if (auto const known = FindMarker(*reference, m_markers, &seen))
        seek({ Target::Kind::Frame, known->at.frame, 0, {} });
    else if (!m_end_frame)
        seek({ Target::Kind::Marker, 0, 0, *reference });
    else if (seen > 0)
        notify("the marker \"" + reference->name + "\" comes " + std::to_string(seen) + (seen == 1 ? " time" : " times") + " only");
    else
        notify("no marker \"" + reference->name + "\" in the run");
}

}
