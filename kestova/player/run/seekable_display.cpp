#include "kestova/player/run/seekable_display.h"

#include <algorithm>
#include <cmath>

#include "kestova/platform/host.h"
#include "kestova/platform/library_state.h"
#include "kestova/player/panels/player_keys.h"
#include "kestova/player/moment/run_moment.h"
#include "kestova/player/run/player_command_p.h"

namespace kestova::player {

namespace {

using namespace std::chrono_literals;

// The title changes at most this often.
constexpr auto kTitlePeriod = 100ms;

}

SeekableDisplay::SeekableDisplay(PlayerOutput& output, PlayerSettings settings)
    : m_output(output)
    , m_settings(std::move(settings))
    , m_pace(m_settings.paused, std::clamp(m_settings.speed, SpeedSteps().front(), SpeedSteps().back()))
    , m_view(m_settings.crt)
    , m_study(m_settings.inspector, m_settings.color_grid, m_settings.changes, m_settings.keep_history)
{
    keep_history();
    if (m_settings.start_frame)
        m_seek.go(SeekTarget::Frame(*m_settings.start_frame));
    else if (m_settings.start_seconds)
        m_seek.go(SeekTarget::Time(WholeMicroseconds(*m_settings.start_seconds)));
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
        m_pace.set_paused(false);
        m_view.changed();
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
    m_log.start_pass();
    m_pace.start_pass();
    m_study.start_pass();
    m_ending = false;
    m_holding_end = false;
}

void SeekableDisplay::set_mode_13h()
{
    Display::set_mode_13h();
    if (!m_seek.under_way())
        m_output.present(*this);
}

void SeekableDisplay::wait(std::uint32_t duration_us)
{
    auto const start = m_pace.wait_start(m_output.now());
    loop_at_span_end();
    gather_frame(FrameReason::Wait, duration_us);
    bool const on_view = m_seek.arrive(m_log.position(), duration_us);
    if (auto* history = m_study.history())
        history->frame(screen(), colors_vga6(), m_log.position().frame, on_view);
    if (on_view) {
        m_pace.break_steps();
        m_output.present(*this);
        hold(start, duration_us, false);
    } else {
        m_pace.break_off();
    }
    m_log.advance(duration_us, 0);
}

void SeekableDisplay::step()
{
    auto const start = m_output.now();
    RunPosition after = m_log.position();
    ++after.steps;
    std::uint64_t const length_us = after.whole_us() - m_log.position().whole_us();
    loop_at_span_end();
    gather_frame(FrameReason::Step, 0);
    bool const on_view = m_seek.arrive(m_log.position(), length_us);
    if (auto* history = m_study.history())
        history->frame(screen(), colors_vga6(), m_log.position().frame, on_view);
    if (on_view) {
        m_output.present(*this);
        hold(start, length_us, true);
    } else {
        m_pace.break_off();
    }
    m_log.advance(0, 1);
}

void SeekableDisplay::end(int /*status*/)
{
    // A Quit while the end stays on view ends the program from inside this call.
    if (m_ending)
        return;
    m_ending = true;
    m_log.reach_end();
    // A clip of the last phase is complete here; a loop of it plays again.
    gather_frame(FrameReason::End, 0);
    loop_at_span_end();
    if (auto* history = m_study.history())
        history->frame(screen(), colors_vga6(), m_log.position().frame, true);
    // Stepping or seeking onto the end, or past it, shows the end's picture and holds it,
    // paused: only playing on ends the run. Later frames do not exist, so a seek forwards
    // changes nothing here; one backwards unwinds as anywhere else.
    bool const sought = m_seek.under_way() && m_restartable;
    if (sought)
        seek_at_end();
    m_seek.stop();
    m_output.present(*this);
    // Held, the end waits for the viewer whichever way it was reached.
    bool const held = m_settings.hold_end && m_touched && m_restartable && !m_quit;
    if (sought && !held) {
        m_pace.set_paused(true);
        do {
            m_seek.stop();
            hold(m_output.now(), 0, false);
        } while (m_seek.under_way());
    }
    // Held, the run is not over: a window stays open, a page is not told of the end.
    if (!held)
        m_output.finish();
    if ((m_settings.stay_after_end || held) && m_restartable && !m_quit)
        stay_after_end(held);
}

// A seek for a marker that has not come by the end: every marker has come, so the viewer is
// told why, in the words of a seek with the run known.
void SeekableDisplay::seek_at_end()
{
    auto const& target = *m_seek.target();
    if (target.kind != SeekTarget::Kind::Marker || !target.marker)
        return;
    auto const& marker = *target.marker;
    std::string error;
    ReadRunMoment(marker.name + (marker.occurrence > 1 ? ":" + std::to_string(marker.occurrence) : ""), { 0, 0, m_log.markers(), true }, error);
    notify(error);
}

// The end stays on view until the viewer asks for an earlier frame: it is reached by playing the
// run again (a seek backwards unwinds from here). Playing on plays the run again from its start;
// what asks for later frames, or changes nothing on view, is let go.
// Held (after the viewer's doings), the end is paused, and Home plays again as Space does.
void SeekableDisplay::stay_after_end(bool held)
{
    if (held) {
        m_holding_end = true;
        m_pace.set_paused(true);
        m_view.changed();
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
            apply_at_end(*next);
            m_seek.stop();
        }
    }
}

void SeekableDisplay::apply_at_end(PlayerCommand const& command)
{
    auto const* entry = PlayerCommandTable::Of(command.action);
    if (!entry)
        return;
    switch (entry->at_end) {
    case AtEnd::LetGo:
        return;
    case AtEnd::PlaysAgain:
        m_pace.set_paused(false);
        seek(SeekTarget::Frame(0));
        return;
    case AtEnd::PlaysIfHeld:
        if (m_holding_end)
            m_pace.set_paused(false);
        break;
    case AtEnd::AsAnywhere:
        break;
    }
    apply(command);
}

void SeekableDisplay::mark(Marker const& marker)
{
    std::uint32_t const writer = m_log.mark(marker);
    if (auto* history = m_study.history())
        history->mark(screen(), m_log.position().frame, writer);
    m_seek.marker_met(m_log, marker);
}

void SeekableDisplay::transition_done()
{
    if (!m_log.end_transition())
        return;
    if (auto* history = m_study.history())
        history->mark(screen(), m_log.position().frame, m_log.phase_writer());
}

std::uint64_t SeekableDisplay::us_on_view(Clock::time_point now) const { return m_log.position().whole_us() + m_pace.shown_us(now); }

// Keeps the frame on view for its length (less what a seek into it skipped), at the speed
// chosen, and answers commands meanwhile. Returns when the frame has had its time, or at once
// when a seek asks for a later frame; a seek backwards unwinds from here.
void SeekableDisplay::hold(Clock::time_point start, std::uint64_t length_us, bool step)
{
    m_pace.begin(start, length_us, m_seek.take_entry_offset_us(), step);
    struct Leave {
        FramePace& pace;
        ~Leave() { pace.end(); }
    } leave { m_pace };

    // The output is waited on at least once, late or not: it answers the desktop there.
    for (bool first = true;; first = false) {
        auto const now = m_output.now();
        if (!first && m_pace.ran_out(now))
            break;
        refresh_title(now);
        bool precise = false;
        auto const wake = wake_time(precise);
        m_output.wait_until(wake, precise);
        if (!take_commands(m_output.now(), step))
            return;
    }
    refresh_title(m_output.now());
}

// When the hold is to look again: at the frame's deadline (precisely), or sooner for a title
// due, or at once for commands already queued.
SeekableDisplay::Clock::time_point SeekableDisplay::wake_time(bool& precise) const
{
    auto wake = m_pace.paused() ? Clock::time_point::max() : m_pace.deadline();
    precise = !m_pace.paused();
    auto const title_due = m_view.title_shown_at() + kTitlePeriod;
    if (!m_settings.title.empty() && m_view.differs(PlayerTitle(m_settings.title, title_view())) && title_due < wake) {
        wake = title_due;
        precise = false;
    }
    // Commands already queued (the rest of a burst of keys, those after a seek that returned
    // or after a replay up to here) are carried out now: the output is still asked, to answer
    // the desktop, but not waited on.
    if (!m_commands.empty()) {
        wake = std::min(wake, m_output.now());
        precise = false;
    }
    return wake;
}

// Carries out the commands given by `now`; false when one seeks a later frame (the hold ends).
bool SeekableDisplay::take_commands(Clock::time_point now, bool step)
{
    std::uint64_t const left_us = m_pace.remaining_us(now);
    bool const was_paused = m_pace.paused();
    double const was_speed = m_pace.speed();
    while (auto command = next_command()) {
        apply(*command);
        if (m_seek.under_way()) {
            m_pace.break_off();
            return false;
        }
    }
    m_pace.retime(now, left_us, was_paused, was_speed, step);
    return true;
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

// Each command is one entry of the table (player_command.cpp).
void SeekableDisplay::apply(PlayerCommand const& command)
{
    m_view.command_given();
    if (auto const* entry = PlayerCommandTable::Of(command.action))
        entry->apply(*this, command);
}

// The pixel history is kept while a study view is on. Turned on once the run has begun, it is
// built by playing the run again up to the frame on view (at the same moment of it).
void SeekableDisplay::keep_history()
{
    bool const begun = m_pace.holding() || m_ending || m_log.begun();
    if (!m_study.want_history(begun) || !m_restartable)
        return;
    m_seek.go(SeekTarget::Frame(m_log.position().frame));
    if (m_pace.holding())
        m_seek.enter_at(m_pace.shown_us(m_output.now()));
    throw Restart {};
}

bool SeekableDisplay::history_on_view() const { return m_study.history_on_view(m_log.position().frame); }

void SeekableDisplay::seek(SeekTarget target)
{
    std::uint64_t const start_us = m_log.position().whole_us();
    if (target.kind == SeekTarget::Kind::Time && m_pace.holding() && target.time_us >= start_us && target.time_us < start_us + m_pace.length_us()) {
        // Within the frame on view: only the time left of it changes.
        m_pace.leave_in_frame(m_output.now(), start_us + m_pace.length_us() - target.time_us);
        return;
    }
    auto const backwards = RunSeek::Backwards(target, m_log.position());
    if (!backwards || (*backwards && !m_restartable))
        return;
    m_seek.go(std::move(target));
    if (*backwards)
        throw Restart {};
}

PlayerView SeekableDisplay::view() const
{
    PlayerView view;
    m_log.name_on_view(view);
    view.seconds = static_cast<double>(us_on_view(m_output.now())) / 1e6;
    view.frame = m_log.position().frame;
    view.paused = m_pace.paused();
    view.speed = m_pace.speed();
    view.bar = m_settings.bar;
    view.looping = m_loop.has_value();
    view.holding_end = m_holding_end;
    m_view.describe(view);
    if (m_settings.timeline) {
        view.total_frames = m_settings.timeline->end.frame;
        view.total_seconds = m_settings.timeline->end.seconds();
        view.markers = m_settings.timeline->markers;
    } else {
        if (m_log.end_frame()) {
            view.total_frames = m_log.end_position().frame;
            view.total_seconds = m_log.end_position().seconds();
        }
        view.markers = m_log.markers();
    }
    m_study.describe(view);
    if (m_study.changes() && history_on_view()) {
        auto const* history = m_study.history();
        auto const changed = CountChangedPixels(history->before_screen(), history->before_colors(), screen(), colors_vga6());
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
    if (m_settings.bar || !m_view.notice_in_title())
        shown.notice.clear();
    return shown;
}

// `now_or_never`: shown now whatever the time since the last, when the run is to wait for
// the viewer without a later look.
void SeekableDisplay::refresh_title(Clock::time_point now, bool now_or_never)
{
    if (m_settings.title.empty() || (!now_or_never && now < m_view.title_shown_at() + kTitlePeriod))
        return;
    std::string title = PlayerTitle(m_settings.title, title_view());
    if (!m_view.differs(title))
        return;
    m_output.show_title(title);
    m_view.shown(std::move(title), now);
}

void SeekableDisplay::notify(std::string notice) { m_view.notify(std::move(notice)); }

}
