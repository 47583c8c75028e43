// The seekable run's loops, saves and marker seeks: what plays (a transition, else a phase) is
// found from the markers met so far (played_span.h) and replayed with the same mechanism as any
// seek backwards.
#include <utility>

#include "kestova/player/moment/run_moment.h"
#include "kestova/player/run/seekable_display.h"

namespace kestova::player {

void SeekableDisplay::toggle_loop()
{
    if (m_loop)
        m_loop.reset();
    else
        m_loop = m_log.span_in_progress();
    m_view.changed();
}

// Called as the frame at the position is due: the frame after the loop's last goes back to its
// first. A seek under way passes by (a seek past the loop plays on from there).
void SeekableDisplay::loop_at_span_end()
{
    if (!m_loop || m_seek.under_way() || !m_restartable)
        return;
    if (auto const end = m_log.span_end(*m_loop); end && m_log.position().frame == *end && m_loop->first < *end) {
        m_seek.go(SeekTarget::Frame(m_loop->first));
        throw Restart {};
    }
}

void SeekableDisplay::save_picture()
{
    if (!m_settings.save_picture)
        return;
    SavedPicture picture { m_log.position().frame, screen(), colors_vga6() };
    notify(m_settings.save_picture(picture));
}

// The clip's frames come from playing the run again from its start, nothing presented, up to
// the frame after the span's last, once for each pass its writer asks for; then the run goes
// back to the frame on view, paused or not as it was.
void SeekableDisplay::start_gathering()
{
    if (!m_settings.save_clip || !m_restartable)
        return;
    auto const span = m_log.span_in_progress();
    if (!span) {
        notify("nothing to save before the first marker");
        return;
    }
    auto writer = m_settings.save_clip(SavedClip { m_log.markers()[span->marker].name, span->first });
    if (!writer)
        return;
    auto const& position = m_log.position();
    std::uint64_t const on_view_us = us_on_view(m_output.now());
    std::uint64_t const offset_us = m_pace.holding() && on_view_us > position.whole_us() ? on_view_us - position.whole_us() : 0;
    m_gathering.emplace(*span, SeekTarget::Frame(position.frame, offset_us), std::move(writer));
    seek({ SeekTarget::Kind::Gather });
}

// Called as each frame is due (`End` for the end of the run), before it would be presented.
void SeekableDisplay::gather_frame(FrameReason reason, std::uint32_t duration_us)
{
    if (!m_gathering || !m_seek.gathering())
        return;
    std::uint64_t const frame = m_log.position().frame;
    switch (m_gathering->frame(reason, duration_us, frame, m_log.span_end(m_gathering->span()), screen(), colors_vga6())) {
    case ClipGathering::Next::Frames:
        return;
    case ClipGathering::Next::Pass:
        throw Restart {};
    case ClipGathering::Next::Done:
        break;
    }
    ClipGathering done = std::move(*m_gathering);
    m_gathering.reset();
    notify(done.finish());
    m_seek.go(done.back());
    if (done.back().frame < frame)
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
    else if (m_log.end_frame())
        known.markers = m_log.markers();
    known.markers_known = m_settings.timeline || m_log.end_frame();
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
        seek(SeekTarget::Frame(moment->found->at.frame));
    else if (auto const met = FindMarker(moment->marker, m_log.markers()))
        seek(SeekTarget::Frame(met->at.frame));
    else
        seek({ SeekTarget::Kind::Marker, 0, 0, moment->marker });
}

}
