// A display whose run can be paused, stepped, sped up and sought: the one mechanism behind
// the player controls of every display that shows a run to people.
//
// A position is a frame number (frames counted from 0 in the order they are presented, as
// the lines of a trace) or a run time. To reach a later one the program simply goes on, with
// presenting off and no waiting, until that frame; an earlier one is reached by playing the
// program again from its start in the same way: the run unwinds the program (its objects are
// released on the way), drops the library's state (platform/library_state.h) and this
// display's picture, and calls it anew. The script is deterministic, so the frames are the
// same. Then the frame is presented and the run goes on live, paused or at its speed.
//
// The display only supplies a clock, presenting, waiting and commands (platform/
// player_output.h). At speed 1 and without commands the pace is exactly the scripted one:
// a wait keeps its picture `us` microseconds from the call (from the end of the frame before
// it, when that ended a moment earlier, so late wakes do not add up), a step one 70.086 Hz
// refresh paced by the steps before it.
#pragma once

#include "kestova/platform/language_standard.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/player/study/frame_difference.h"
#include "kestova/player/moment/marker_reference.h"
#include "kestova/player/study/pixel_history.h"
#include "kestova/player/study/pixel_inspection.h"
#include "kestova/player/run/played_span.h"
#include "kestova/player/run/player_controls.h"
#include "kestova/player/run/player_output.h"
#include "kestova/player/saves/saved_frames.h"
#include "kestova/player/run/run_timeline.h"
#include "kestova/platform/run_position.h"

namespace kestova::platform {

struct PlayerSettings {
    std::string title;                        // the start of the title; empty: no title shown
    std::optional<std::uint64_t> start_frame; // where the run starts on view
    std::optional<double> start_seconds;      // (used when no start frame is given)
    std::string start_marker;                 // "NAME" or "NAME:N" (used when neither is given)
    double speed = 1;                         // 0.25 to 4
    bool paused = false;
    std::string end_marker;                   // where End goes; empty: the last frame
    // The player's keys (player/panels/player_keys.h) work the run, from the display's input,
    // instead of reaching the program; with `close_keys`, Escape and Q close the run as a
    // window's close button does.
    bool viewer_keys = false;
    bool close_keys = false;
    // After the end the last picture stays on view, and a command that asks for an earlier frame
    // (a step or seek back, the start, play) plays the run again up to it; without, the run ends.
    bool stay_after_end = false;
    // Once the viewer has used a key or given a command, the end is held, paused, its picture on
    // view (PlayerView::holding_end) instead of ending the run: Space or Home plays again, Escape
    // or Q ends (the run, with `close_keys`; else the hold). Untouched, the run ends as without.
    bool hold_end = false;
    // Saves of the program's (SavePicture, SaveClip). A picture's returns what the viewer is
    // told, where the save went or why it failed; a clip's returns the writer its frames go to
    // as the run plays them again (ClipWriter::finish() tells the viewer). Without, those
    // commands do nothing.
    std::function<std::string(SavedPicture const&)> save_picture;
    std::function<std::unique_ptr<ClipWriter>(SavedClip const&)> save_clip;
    // The whole run, scanned ahead (player/run/run_timeline.h), for a face's timeline;
    // without one, the run's markers and length are known as it plays.
    std::optional<RunTimeline> timeline;
    // With the viewer's keys, a face with a bar (player/panels/bar_model.h) shows it; without,
    // the picture alone, and the help in the title.
    bool bar = true;
    // Study views on from the start (player/study/pixel_inspection.h, frame_difference.h).
    bool inspector = false;
    bool color_grid = false;
    bool changes = false;
    // The pixel history kept from the start with no study view on, for a face whose hover tells
    // the inspector's whole answer while paused.
    bool keep_history = false;
    bool crt = false; // the CRT look on from the start (PlayerView::crt)
};

class SeekableDisplay : public Display {
public:
    explicit SeekableDisplay(PlayerOutput& output, PlayerSettings settings = {});

    // Plays `body` as platform::RunProgram does, again from the start for each seek backwards;
    // returns its exit status. Outside this call a seek backwards is ignored.
    int run(std::function<void()> const& body);

    void set_mode_13h() override;
    void wait(std::uint32_t duration_us) override;
    void step() override;
    void end(int status) override;
    void mark(Marker const& marker) override;
    void transition_done() override;

    // A command from the viewer (a key of the display's input, a button of a face), carried
    // out at the next moment the run holds a frame; commands from the output's next_command()
    // come the same way.
    void command(PlayerCommand const& command) { m_commands.push_back(command); }

    // The frame on view (during a wait or step), or the next one.
    RunPosition position() const { return m_position; }
    bool paused() const { return m_paused; }
    double speed() const { return m_speed; }
    // Every marker met so far, in run order, each once however often the run was replayed.
    std::vector<PlayedMarker> const& markers() const { return m_markers; }
    // What the title shows now.
    PlayerView view() const;
    // A message for the viewer, in the view's notice.
    void notify(std::string notice);
    PlayerSettings const& settings() const { return m_settings; }

    // The study views (inspector, colour table, changed pixels) of the frame on view. While one
    // is on, the run keeps its pixel history (player/study/pixel_history.h); turning the first
    // one on plays the run again up to the frame on view, so the history holds from the start.
    // The pixel (x, y) of the frame on view; none off the picture.
    std::optional<PixelInspection> inspect(int x, int y) const;
    // What the frame on view changed against the frame before; none while no study view is on.
    std::optional<FrameChanges> changes_on_view() const;
    PixelHistory const* pixel_history() const { return m_history.get(); }

private:
    using Clock = PlayerOutput::Clock;

    struct Target {
        // Gather: the frames of m_gathering, none presented.
        enum class Kind { Frame, Time, Marker, Gather } kind;
        std::uint64_t frame = 0;
        std::uint64_t time_us = 0; // Time; for Frame, how far into the frame it is entered
        std::optional<MarkerReference> marker = {}; // none: any marker
    };
    // A clip being handed to its writer by playing its span again (once for each of the
    // writer's passes), and the frame to come back to.
    struct Gathering {
        PlayedSpan span;
        std::uint64_t back_frame = 0;
        std::uint64_t back_offset_us = 0;
        std::unique_ptr<ClipWriter> writer;
        int pass = 0;
        std::unique_ptr<SavedFrame> frame = std::make_unique<SavedFrame>(); // filled anew for each frame
    };
    struct Restart { };

    bool arrive(std::uint64_t length_us);
    void advance(std::uint32_t waited_us, std::uint64_t steps);
    void hold(Clock::time_point start, std::uint64_t length_us, bool step);
    void apply(PlayerCommand const& command);
    void seek(Target target);
    void start_again();
    bool take_key(KeyPress const& press);
    void stay_after_end(bool held);
    // What loops, saves and the held end add to the run (player_span_actions.cpp).
    void toggle_loop();
    void loop_at_span_end();
    void save_picture();
    void start_gathering();
    void gather_frame(FrameReason reason, std::uint32_t duration_us);
    std::optional<std::uint64_t> span_end(PlayedSpan const& span) const;
    void seek_marker(std::string const& text);
    std::optional<PlayerCommand> next_command();
    std::uint64_t remaining_us(Clock::time_point now) const;
    std::uint64_t us_on_view(Clock::time_point now) const;
    void refresh_title(Clock::time_point now, bool now_or_never = false);
    bool view_changed() const;
    PlayerView title_view() const;
    Clock::duration real_duration(double run_us) const;
    void keep_history();
    bool history_on_view() const;
    std::uint32_t phase_writer() const;

    PlayerOutput& m_output;
    PlayerSettings m_settings;
    bool m_restartable = false;
    bool m_ending = false; // the end is being presented, or stays on view
    bool m_quit = false;   // the viewer asked the run to end

    RunPosition m_position;
    std::optional<Target> m_target;
    std::vector<PlayedMarker> m_markers;
    std::size_t m_markers_this_pass = 0;
    // Where each transition marker's transition ended (the frame after its last), in run order.
    std::vector<std::uint64_t> m_transition_ends;
    std::size_t m_transitions_this_pass = 0;
    std::size_t m_transition_ends_this_pass = 0;
    std::optional<std::uint64_t> m_end_frame;
    RunPosition m_end_position; // after the end's frame, once m_end_frame is known
    std::deque<PlayerCommand> m_commands;

    bool m_paused = false;
    double m_speed = 1;
    bool m_help = false;
    bool m_inspector = false;
    bool m_color_grid = false;
    bool m_changes = false;
    int m_highlight = -1; // PlayerView::highlight
    std::unique_ptr<PixelHistory> m_history;
    bool m_history_complete = false; // kept from the start of this pass
    bool m_crt = false;

    // The frame on view: its length, where it was entered, when it ends (playing) or how much
    // of it is left (paused), in whole microseconds of run time.
    std::uint64_t m_length_us = 0;
    std::uint64_t m_entry_offset_us = 0;
    Clock::time_point m_deadline {};
    std::uint64_t m_paused_remaining_us = 0;
    bool m_holding = false;

    Clock::time_point m_step_deadline {};
    bool m_step_deadline_valid = false;
    // Where the frame on view before this one ended, when it ran its time out.
    Clock::time_point m_frame_end {};
    bool m_frame_end_valid = false;

    std::string m_title_shown;
    Clock::time_point m_title_shown_at {};

    bool m_touched = false;      // the viewer has used a key or given a command
    bool m_holding_end = false;
    std::optional<PlayedSpan> m_loop;
    std::optional<Gathering> m_gathering;
    std::string m_notice;
    std::uint64_t m_notice_serial = 0;
    bool m_notice_in_title = false; // without a bar, the title tells the notice until the next command
    // Loop, hold and notice as the output was last told of them (with the title).
    std::uint64_t m_view_serial = 0;
    std::uint64_t m_view_serial_shown = 0;
};

}
