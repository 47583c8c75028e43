#include "kestova/player/run/seekable_display.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "kestova/platform/host.h"
#include "kestova/platform/library_state.h"
#include "kestova/player/panels/player_keys.h"
#include "kestova/player/moment/run_moment.h"

namespace kestova::platform {

namespace {

using namespace std::chrono_literals;

// A step deadline (or the end of the frame before a wait) further behind than this restarts
// from now instead of catching up; short hiccups (a slow present, a late wake) are caught up by
// the frames after them.
constexpr auto kStepCatchUpLimit = 100ms;
// The title changes at most this often.
constexpr auto kTitlePeriod = 100ms;

// A time given in seconds (an option, a click on a timeline), as whole microseconds of run time.
std::uint64_t WholeMicroseconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    if (seconds >= 1e12)
        return 1'000'000'000'000'000'000;
    return static_cast<std::uint64_t>(std::llround(seconds * 1e6));
}

}

SeekableDisplay::SeekableDisplay(PlayerOutput& output, PlayerSettings settings)
    : m_output(output)
    , m_settings(std::move(settings))
    , m_paused(m_settings.paused)
    , m_speed(std::clamp(m_settings.speed, SpeedSteps().front(), SpeedSteps().back()))
    , m_inspector(m_settings.inspector)
    , m_color_grid(m_settings.color_grid)
    , m_changes(m_settings.changes)
    , m_crt(m_settings.crt)
{
    keep_history();
    if (m_settings.start_frame)
        m_target = Target { Target::Kind::Frame, *m_settings.start_frame, 0, {} };
    else if (m_settings.start_seconds)
        m_target = Target { Target::Kind::Time, 0, WholeMicroseconds(*m_settings.start_seconds), {} };
    else if (!m_settings.start_marker.empty())
        seek_marker(m_settings.start_marker);
    if (m_settings.viewer_keys)
        input().set_key_hook([this](KeyPress const& press) { return take_key(press); });
}

// A press of the viewer's: a player key becomes its command, kept from the program.
bool SeekableDisplay::take_key(KeyPress const& press)
{
    m_touched = true;
    if (m_holding_end && !m_settings.close_keys && (press.key == Key::Escape || press.key == Key::Q)) {
        // The hold ends; the run ends as it would have untouched.
        m_holding_end = false;
        m_paused = false;
        ++m_view_serial;
        return true;
    }
    if (m_settings.close_keys && (press.key == Key::Escape || press.key == Key::Q)) {
        // Behind commands not yet carried out (saves above all), it takes its turn: what the
        // viewer asked for before closing is done first.
        if (m_gathering || !m_commands.empty())
            m_commands.push_back(PlayerCommand { PlayerAction::Quit });
        else
            request_stop(0);
        return true;
    }
    if (auto const command = PlayerCommandFor(press, input().shift_down(), input().press_repeats())) {
        m_commands.push_back(*command);
        return true;
    }
    return false;
}

int SeekableDisplay::run(std::function<void()> const& body)
{
    m_restartable = true;
    m_ending = false;
    m_quit = false;
    struct Leave {
        bool& restartable;
        ~Leave() { restartable = false; }
    } leave { m_restartable };
    for (;;) {
        try {
            return RunProgram(body);
        } catch (Restart const&) {
            start_again();
        }
    }
}

void SeekableDisplay::start_again()
{
    ResetLibraryState();
    reset_picture();
    m_position = {};
    m_markers_this_pass = 0;
    m_ending = false;
    m_transitions_this_pass = 0;
    m_transition_ends_this_pass = 0;
    m_step_deadline_valid = false;
    m_frame_end_valid = false;
    m_holding = false;
    m_holding_end = false;
    if (m_history) {
        m_history->reset();
        m_history_complete = true;
    }
}

SeekableDisplay::Clock::duration SeekableDisplay::real_duration(double run_us) const
{
    return std::chrono::ceil<Clock::duration>(std::chrono::duration<double, std::micro>(std::max(0.0, run_us) / m_speed));
}

// Whether the frame now due, of `length_us`, is to be presented: always when no seek is under
// way, else when it is the one sought.
bool SeekableDisplay::arrive(std::uint64_t length_us)
{
    if (!m_target)
        return true;
    bool reached = false;
    switch (m_target->kind) {
    case Target::Kind::Frame:
        reached = m_position.frame >= m_target->frame;
        if (reached)
            m_entry_offset_us = m_position.frame == m_target->frame ? m_target->time_us : 0;
        break;
    case Target::Kind::Time: {
        std::uint64_t const start_us = m_position.whole_us();
        reached = start_us + length_us > m_target->time_us;
        if (reached)
            m_entry_offset_us = m_target->time_us > start_us ? m_target->time_us - start_us : 0;
        break;
    }
    case Target::Kind::Marker:
    case Target::Kind::Gather:
        break;
    }
    if (reached)
        m_target.reset();
    return reached;
}

void SeekableDisplay::advance(std::uint32_t waited_us, std::uint64_t steps)
{
    ++m_position.frame;
    m_position.waited_us += waited_us;
    m_position.steps += steps;
}

void SeekableDisplay::set_mode_13h()
{
    Display::set_mode_13h();
    if (!m_target)
        m_output.present(*this);
}

void SeekableDisplay::wait(std::uint32_t duration_us)
{
    auto start = m_output.now();
    // A wait starts where the frame before it ended, when that was a moment ago: a wake that
    // comes late (a browser's timers, a busy machine) shortens the next frame instead of adding
    // up over the run.
    if (m_frame_end_valid && start >= m_frame_end && start - m_frame_end <= kStepCatchUpLimit)
        start = m_frame_end;
    loop_at_span_end();
    gather_frame(FrameReason::Wait, duration_us);
    bool const on_view = arrive(duration_us);
    if (m_history)
        m_history->frame(screen(), colors_vga6(), m_position.frame, on_view);
    if (on_view) {
        m_step_deadline_valid = false;
        m_output.present(*this);
        hold(start, duration_us, false);
    } else {
        m_frame_end_valid = false;
    }
    advance(duration_us, 0);
}

void SeekableDisplay::step()
{
    auto const start = m_output.now();
    RunPosition after = m_position;
    ++after.steps;
    std::uint64_t const length_us = after.whole_us() - m_position.whole_us();
    loop_at_span_end();
    gather_frame(FrameReason::Step, 0);
    bool const on_view = arrive(length_us);
    if (m_history)
        m_history->frame(screen(), colors_vga6(), m_position.frame, on_view);
    if (on_view) {
        m_output.present(*this);
        hold(start, length_us, true);
    } else {
        m_frame_end_valid = false;
    }
    advance(0, 1);
}

void SeekableDisplay::end(int /*status*/)
{
    // A Quit while the end stays on view ends the program from inside this call.
    if (m_ending)
        return;
    m_ending = true;
    if (!m_end_frame) {
        m_end_frame = m_position.frame;
        m_end_position = m_position;
        ++m_end_position.frame;
    }
    // A clip of the last phase is complete here; a loop of it plays again.
    gather_frame(FrameReason::End, 0);
    loop_at_span_end();
    if (m_history)
        m_history->frame(screen(), colors_vga6(), m_position.frame, true);
    // Stepping or seeking onto the end, or past it, shows the end's picture and holds it,
    // paused: only playing on ends the run. Later frames do not exist, so a seek forwards
    // changes nothing here; one backwards unwinds as anywhere else.
    bool const sought = m_target && m_restartable;
    if (sought && m_target->kind == Target::Kind::Marker && m_target->marker) {
        // Every marker has come: it says why, in the words of a seek with the run known.
        auto const& marker = *m_target->marker;
        std::string error;
        ReadRunMoment(marker.name + (marker.occurrence > 1 ? ":" + std::to_string(marker.occurrence) : ""), { 0, 0, m_markers, true }, error);
        notify(error);
    }
    m_target.reset();
    m_output.present(*this);
    // Held, the end waits for the viewer whichever way it was reached.
    bool const held = m_settings.hold_end && m_touched && m_restartable && !m_quit;
    if (sought && !held) {
        m_paused = true;
        do {
            m_target.reset();
            hold(m_output.now(), 0, false);
        } while (m_target);
    }
    // Held, the run is not over: a window stays open, a page is not told of the end.
    if (!held)
        m_output.finish();
    if ((m_settings.stay_after_end || held) && m_restartable && !m_quit)
        stay_after_end(held);
}

// The end stays on view until the viewer asks for an earlier frame: it is reached by playing the
// run again (a seek backwards unwinds from here). Playing on plays the run again from its start;
// what asks for later frames, or changes nothing on view, is let go.
// Held (after the viewer's doings), the end is paused, and Home plays again as Space does.
void SeekableDisplay::stay_after_end(bool held)
{
    if (held) {
        m_holding_end = true;
        m_paused = true;
        ++m_view_serial;
    }
    for (;;) {
        refresh_title(m_output.now(), true);
        m_output.wait_until(m_commands.empty() ? Clock::time_point::max() : m_output.now(), false);
        if (held && !m_holding_end) {
            // Escape or Q let the hold go: the run ends as it would have untouched.
            m_output.finish();
            if (!m_settings.stay_after_end)
                return;
            held = false;
        }
        while (auto const next = next_command()) {
            switch (next->action) {
            case PlayerAction::TogglePause:
                m_paused = false;
                seek({ Target::Kind::Frame, 0, 0, {} });
                break;
            case PlayerAction::Start:
                if (m_holding_end)
                    m_paused = false;
                apply(*next);
                break;
            case PlayerAction::Faster:
            case PlayerAction::Slower:
            case PlayerAction::ToggleHelp:
            case PlayerAction::ToggleLoop:
            case PlayerAction::SavePicture:
            case PlayerAction::SaveClip:
            case PlayerAction::SeekMarker:
            case PlayerAction::StepBack:
            case PlayerAction::Finale:
            case PlayerAction::PreviousMarker:
            case PlayerAction::Back:
            case PlayerAction::SeekFrame:
            case PlayerAction::SeekTime:
            case PlayerAction::Quit:
            case PlayerAction::ToggleInspector:
            case PlayerAction::ToggleColorGrid:
            case PlayerAction::ToggleChanges:
            case PlayerAction::ToggleCrt:
            case PlayerAction::HighlightIndex:
                apply(*next);
                break;
            default:
                break;
            }
            m_target.reset();
        }
    }
}

void SeekableDisplay::mark(Marker const& marker)
{
    if (m_markers_this_pass == m_markers.size())
        m_markers.push_back({ marker.kind, std::string(marker.name), std::string(marker.label), m_position });
    ++m_markers_this_pass;
    if (m_history)
        m_history->mark(screen(), m_position.frame, static_cast<std::uint32_t>(m_markers_this_pass - 1));
    if (marker.kind == MarkerKind::Transition) {
        // A transition that never said it was done (the program announces only its starts)
        // ends where the next one starts.
        if (m_transition_ends_this_pass < m_transitions_this_pass) {
            if (m_transition_ends_this_pass == m_transition_ends.size())
                m_transition_ends.push_back(m_position.frame);
            ++m_transition_ends_this_pass;
        }
        ++m_transitions_this_pass;
    }
    if (m_target && m_target->kind == Target::Kind::Marker) {
        bool found = !m_target->marker;
        if (m_target->marker && NamesMarker(*m_target->marker, marker)) {
            // The N-th time from the run's start: the markers met are kept in run order.
            unsigned long times = 0;
            for (std::size_t i = 0; i < m_markers_this_pass; ++i)
                times += m_markers[i].name == marker.name;
            found = times == m_target->marker->occurrence;
        }
        if (found)
            m_target = Target { Target::Kind::Frame, m_position.frame, 0, {} };
    }
}

void SeekableDisplay::transition_done()
{
    // Once for each transition marker: a transition within another's (none in practice) is
    // not one more.
    if (m_transition_ends_this_pass >= m_transitions_this_pass)
        return;
    if (m_history)
        m_history->mark(screen(), m_position.frame, phase_writer());
    if (m_transition_ends_this_pass == m_transition_ends.size())
        m_transition_ends.push_back(m_position.frame);
    ++m_transition_ends_this_pass;
}

std::uint64_t SeekableDisplay::remaining_us(Clock::time_point now) const
{
    if (m_paused)
        return std::min(m_paused_remaining_us, m_length_us);
    if (now >= m_deadline)
        return 0;
    double const left_us = std::chrono::duration<double, std::micro>(m_deadline - now).count() * m_speed;
    return std::min(m_length_us, static_cast<std::uint64_t>(left_us));
}

std::uint64_t SeekableDisplay::us_on_view(Clock::time_point now) const
{
    return m_position.whole_us() + (m_holding ? m_length_us - remaining_us(now) : 0);
}

// Keeps the frame on view for its length (less what a seek into it skipped), at the speed
// chosen, and answers commands meanwhile. Returns when the frame has had its time, or at once
// when a seek asks for a later frame; a seek backwards unwinds from here.
void SeekableDisplay::hold(Clock::time_point start, std::uint64_t length_us, bool step)
{
    m_length_us = length_us;
    std::uint64_t const entered_us = std::min(m_entry_offset_us, length_us);
    m_entry_offset_us = 0;
    if (step) {
        if (!m_step_deadline_valid || start - m_step_deadline > kStepCatchUpLimit) {
            m_step_deadline = start;
            m_step_deadline_valid = true;
        }
        m_step_deadline += real_duration(kStepDurationUs);
        m_deadline = m_step_deadline;
    } else {
        m_deadline = start + real_duration(static_cast<double>(length_us - entered_us));
    }
    m_paused_remaining_us = length_us - entered_us;
    m_holding = true;
    struct Leave {
        bool& holding;
        ~Leave() { holding = false; }
    } leave { m_holding };

    // The output is waited on at least once, late or not: it answers the desktop there.
    for (bool first = true;; first = false) {
        auto now = m_output.now();
        if (!first && !m_paused && now >= m_deadline) {
            m_frame_end = m_deadline;
            m_frame_end_valid = true;
            break;
        }
        refresh_title(now);
        auto wake = m_paused ? Clock::time_point::max() : m_deadline;
        bool precise = !m_paused;
        if (!m_settings.title.empty() && (PlayerTitle(m_settings.title, title_view()) != m_title_shown || view_changed())
            && m_title_shown_at + kTitlePeriod < wake) {
            wake = m_title_shown_at + kTitlePeriod;
            precise = false;
        }
        // Commands already queued (the rest of a burst of keys, those after a seek that returned
        // or after a replay up to here) are carried out now: the output is still asked, to answer
        // the desktop, but not waited on.
        if (!m_commands.empty()) {
            wake = std::min(wake, m_output.now());
            precise = false;
        }
        m_output.wait_until(wake, precise);

        now = m_output.now();
        std::uint64_t const left_us = remaining_us(now);
        bool const was_paused = m_paused;
        double const was_speed = m_speed;
        while (auto command = next_command()) {
            apply(*command);
            if (m_target) {
                m_frame_end_valid = false;
                return;
            }
        }
        if (m_paused && !was_paused) {
            m_paused_remaining_us = left_us;
        } else if (!m_paused && (was_paused || m_speed != was_speed)) {
            m_deadline = now + real_duration(static_cast<double>(left_us));
            m_step_deadline = m_deadline;
            m_step_deadline_valid = step;
        }
    }
    refresh_title(m_output.now());
}

std::optional<PlayerCommand> SeekableDisplay::next_command()
{
    if (auto const from_output = m_output.next_command())
        m_commands.push_back(*from_output);
    if (m_commands.empty())
        return std::nullopt;
    auto const command = m_commands.front();
    m_commands.pop_front();
    m_touched = true;
    return command;
}

void SeekableDisplay::apply(PlayerCommand const& command)
{
    std::uint64_t const frame = m_position.frame;
    if (m_notice_in_title) {
        m_notice_in_title = false;
        ++m_view_serial;
    }
    switch (command.action) {
    case PlayerAction::TogglePause:
        m_paused = !m_paused;
        break;
    case PlayerAction::StepForward:
        m_paused = true;
        seek({ Target::Kind::Frame, frame + 1, 0, {} });
        break;
    case PlayerAction::StepBack:
        m_paused = true;
        if (frame > 0)
            seek({ Target::Kind::Frame, frame - 1, 0, {} });
        break;
    case PlayerAction::NextMarker: {
        auto const next = std::find_if(m_markers.begin(), m_markers.end(), [&](PlayedMarker const& m) { return m.at.frame > frame; });
        if (next != m_markers.end())
            seek({ Target::Kind::Frame, next->at.frame, 0, {} });
        else if (!m_end_frame)
            seek({ Target::Kind::Marker, 0, 0, std::nullopt });
        break;
    }
    case PlayerAction::PreviousMarker: {
        std::uint64_t to = 0;
        for (auto const& m : m_markers)
            if (m.at.frame < frame)
                to = m.at.frame;
        seek({ Target::Kind::Frame, to, 0, {} });
        break;
    }
    case PlayerAction::Forward:
    case PlayerAction::Back: {
        constexpr auto skip_us = static_cast<std::uint64_t>(kSkipSeconds) * 1'000'000;
        std::uint64_t const on_view_us = us_on_view(m_output.now());
        std::uint64_t const to_us = command.action == PlayerAction::Forward ? on_view_us + skip_us : on_view_us > skip_us ? on_view_us - skip_us : 0;
        seek({ Target::Kind::Time, 0, to_us, {} });
        break;
    }
    case PlayerAction::Start:
        seek({ Target::Kind::Frame, 0, 0, {} });
        break;
    case PlayerAction::Finale: {
        auto const& name = m_settings.end_marker;
        auto const known = std::find_if(m_markers.begin(), m_markers.end(), [&](PlayedMarker const& m) { return m.name == name; });
        if (name.empty())
            seek({ Target::Kind::Frame, m_end_frame ? *m_end_frame : UINT64_MAX, 0, {} });
        else if (known != m_markers.end())
            seek({ Target::Kind::Frame, known->at.frame, 0, {} });
        else
            seek({ Target::Kind::Marker, 0, 0, MarkerReference { name, 1 } });
        break;
    }
    case PlayerAction::Faster:
    case PlayerAction::Slower: {
        // At either end the key says so, rather than nothing.
        bool const faster = command.action == PlayerAction::Faster;
        double const speed = faster ? FasterSpeed(m_speed) : SlowerSpeed(m_speed);
        if (speed == m_speed) {
            char text[64];
            std::snprintf(text, sizeof text, "\xC3\x97%g is the %s speed", m_speed, faster ? "fastest" : "slowest"); // U+00D7
            notify(text);
        }
        m_speed = speed;
        break;
    }
    case PlayerAction::ToggleHelp:
        m_help = !m_help;
        break;
    case PlayerAction::SeekFrame:
        seek({ Target::Kind::Frame, command.frame, 0, {} });
        break;
    case PlayerAction::SeekTime:
        seek({ Target::Kind::Time, 0, WholeMicroseconds(command.seconds), {} });
        break;
    case PlayerAction::Quit:
        m_quit = true;
        EndProgramWithStatus(0);
    case PlayerAction::ToggleInspector:
        m_inspector = !m_inspector;
        keep_history();
        break;
    case PlayerAction::ToggleColorGrid:
        m_color_grid = !m_color_grid;
        if (!m_color_grid)
            m_highlight = -1;
        keep_history();
        break;
    case PlayerAction::ToggleChanges:
        m_changes = !m_changes;
        keep_history();
        break;
    case PlayerAction::ToggleCrt:
        m_crt = !m_crt;
        break;
    case PlayerAction::HighlightIndex:
        m_highlight = command.frame < 256 && static_cast<int>(command.frame) != m_highlight ? static_cast<int>(command.frame) : -1;
        break;
    case PlayerAction::ToggleLoop:
        toggle_loop();
        break;
    case PlayerAction::SavePicture:
        save_picture();
        break;
    case PlayerAction::SaveClip:
        start_gathering();
        break;
    case PlayerAction::SeekMarker:
        seek_marker(command.marker);
        break;
    }
}

// The pixel history is kept while a study view is on. Turned on once the run has begun, it is
// built by playing the run again up to the frame on view (at the same moment of it).
void SeekableDisplay::keep_history()
{
    if (!m_inspector && !m_color_grid && !m_changes && !m_settings.keep_history) {
        m_history.reset();
        m_history_complete = false;
        return;
    }
    if (m_history)
        return;
    m_history = std::make_unique<PixelHistory>();
    bool const begun = m_holding || m_ending || m_position.frame > 0 || m_markers_this_pass > 0;
    m_history_complete = !begun;
    if (!begun || !m_restartable)
        return;
    m_target = Target { Target::Kind::Frame, m_position.frame, 0, {} };
    if (m_holding)
        m_entry_offset_us = m_length_us - remaining_us(m_output.now());
    throw Restart {};
}

bool SeekableDisplay::history_on_view() const
{
    return m_history && m_history_complete && m_history->on_view_frame() == m_position.frame;
}

// The phase marker drawing once a transition is done: the last one met in this pass.
std::uint32_t SeekableDisplay::phase_writer() const
{
    for (std::size_t i = m_markers_this_pass; i-- > 0;)
        if (i < m_markers.size() && m_markers[i].kind == MarkerKind::Phase)
            return static_cast<std::uint32_t>(i);
    return PixelHistory::kNoWriter;
}

void SeekableDisplay::seek(Target target)
{
    bool backwards = false;
    switch (target.kind) {
    case Target::Kind::Frame:
        if (target.frame == m_position.frame)
            return;
        backwards = target.frame < m_position.frame;
        break;
    case Target::Kind::Time: {
        std::uint64_t const start_us = m_position.whole_us();
        if (m_holding && target.time_us >= start_us && target.time_us < start_us + m_length_us) {
            // Within the frame on view: only the time left of it changes.
            std::uint64_t const left_us = start_us + m_length_us - target.time_us;
            m_paused_remaining_us = left_us;
            m_deadline = m_output.now() + real_duration(static_cast<double>(left_us));
            return;
        }
        backwards = target.time_us < start_us;
        break;
    }
    case Target::Kind::Marker:
        break;
    case Target::Kind::Gather:
        backwards = true;
        break;
    }
    if (backwards && !m_restartable)
        return;
    m_target = std::move(target);
    if (backwards)
        throw Restart {};
}

PlayerView SeekableDisplay::view() const
{
    PlayerView view;
    std::size_t transitions = 0;
    for (auto const& m : m_markers) {
        if (m.at.frame > m_position.frame)
            break;
        if (m.kind == MarkerKind::Phase) {
            view.phase = m.label;
            view.transition = {};
        } else {
            // Named while it plays: from its marker up to the frame after its last.
            bool const done = transitions < m_transition_ends.size() && m_transition_ends[transitions] <= m_position.frame;
            view.transition = done ? std::string_view {} : std::string_view { m.label };
            ++transitions;
        }
    }
    view.seconds = static_cast<double>(us_on_view(m_output.now())) / 1e6;
    view.frame = m_position.frame;
    view.paused = m_paused;
    view.speed = m_speed;
    view.help = m_help;
    view.bar = m_settings.bar;
    view.crt = m_crt;
    view.looping = m_loop.has_value();
    view.holding_end = m_holding_end;
    view.notice = m_notice;
    view.notice_serial = m_notice_serial;
    if (m_settings.timeline) {
        view.total_frames = m_settings.timeline->end.frame;
        view.total_seconds = m_settings.timeline->end.seconds();
        view.markers = m_settings.timeline->markers;
    } else {
        if (m_end_frame) {
            view.total_frames = m_end_position.frame;
            view.total_seconds = m_end_position.seconds();
        }
        view.markers = m_markers;
    }
    view.inspector = m_inspector;
    view.color_grid = m_color_grid;
    view.changes = m_changes;
    view.highlight = m_highlight;
    if (m_changes && history_on_view()) {
        auto const changed = CountChangedPixels(m_history->before_screen(), m_history->before_colors(), screen(), colors_vga6());
        view.changed_pixels = changed.count;
        view.changed_by_index = changed.by_index;
        view.changed_by_table = changed.by_table;
    }
    return view;
}

PlayerView SeekableDisplay::title_view() const
{
    PlayerView shown = view();
    shown.help = shown.help && !m_output.shows_help();
    // A face with a bar says the notice there.
    if (m_settings.bar || !m_notice_in_title)
        shown.notice.clear();
    return shown;
}

// `now_or_never`: shown now whatever the time since the last, when the run is to wait for
// the viewer without a later look.
void SeekableDisplay::refresh_title(Clock::time_point now, bool now_or_never)
{
    if (m_settings.title.empty() || (!now_or_never && now < m_title_shown_at + kTitlePeriod))
        return;
    std::string title = PlayerTitle(m_settings.title, title_view());
    if (title == m_title_shown && !view_changed())
        return;
    m_output.show_title(title);
    m_title_shown = std::move(title);
    m_title_shown_at = now;
    m_view_serial_shown = m_view_serial;
}

// Whether the loop, the hold or the notice changed since the output was last told: a face
// that shows them learns of it with the title.
bool SeekableDisplay::view_changed() const { return m_view_serial != m_view_serial_shown; }

void SeekableDisplay::notify(std::string notice)
{
    m_notice = std::move(notice);
    m_notice_in_title = true;
    ++m_notice_serial;
    ++m_view_serial;
}

}
