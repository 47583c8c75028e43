// The seekable run's loops, saves and marker seeks: what plays (a transition, else a phase) is
// found from the markers met so far (played_span.h) and replayed with the same mechanism as any
// seek backwards.
#include <utility>

#include "kestova/player/moment/run_moment.h"
#include "kestova/player/run/seekable_display.h"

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

// A marker named by the viewer or the start. Where all the run's markers are known (its
// timeline, or an end already reached) one it lacks is told and the run stays where it is;
// else the run is played on until the marker comes, or the end.
void SeekableDisplay::seek_marker(std::string const& text)
{
    KnownRun known;
    if (m_settings.timeline)
        known.markers = m_settings.timeline->markers;
    else if (m_end_frame)
        known.markers = m_markers;
    known.markers_known = m_settings.timeline || m_end_frame;
    std::string error;
    auto const moment = ReadRunMoment(text, known, error);
    if (!moment) {
        notify(error);
        return;
    }
    switch (moment->kind) {
    case RunMoment::Kind::Frame:
        apply({ PlayerAction::SeekFrame, moment->frame });
        return;
    case RunMoment::Kind::Seconds:
        apply({ PlayerAction::SeekTime, 0, moment->seconds });
        return;
    case RunMoment::Kind::Marker:
        break;
    }
    if (moment->found)
        seek({ Target::Kind::Frame, moment->found->at.frame, 0, {} });
    else if (auto const met = FindMarker(moment->marker, m_markers))
        seek({ Target::Kind::Frame, met->at.frame, 0, {} });
    else
        seek({ Target::Kind::Marker, 0, 0, moment->marker });
}

}
