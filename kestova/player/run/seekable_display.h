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
#include "kestova/player/platform_names.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/player/study/frame_difference.h"
#include "kestova/player/study/pixel_history.h"
#include "kestova/player/study/pixel_inspection.h"
#include "kestova/player/run/clip_gathering.h"
#include "kestova/player/run/frame_pace.h"
#include "kestova/player/run/played_span.h"
#include "kestova/player/run/player_controls.h"
#include "kestova/player/run/player_output.h"
#include "kestova/player/run/run_log.h"
#include "kestova/player/run/run_seek.h"
#include "kestova/player/run/run_timeline.h"
#include "kestova/player/run/study_state.h"
#include "kestova/player/run/viewer_state.h"
#include "kestova/player/saves/saved_frames.h"
#include "kestova/platform/run_position.h"

namespace kestova::player {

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
    RunPosition position() const { return m_log.position(); }
    bool paused() const { return m_pace.paused(); }
    double speed() const { return m_pace.speed(); }
    // Every marker met so far, in run order, each once however often the run was replayed.
    std::vector<PlayedMarker> const& markers() const { return m_log.markers(); }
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
    PixelHistory const* pixel_history() const { return m_study.history(); }

private:
    using Clock = PlayerOutput::Clock;
    struct Restart { };
    friend struct PlayerCommandTable; // each command works on the run (player_command.cpp)

    void hold(Clock::time_point start, std::uint64_t length_us, bool step);
    Clock::time_point wake_time(bool& precise) const;
    bool take_commands(Clock::time_point now, bool step);
    void apply(PlayerCommand const& command);
    void seek(SeekTarget target);
    void start_again();
    bool take_key(KeyPress const& press);
    void seek_at_end();
    void stay_after_end(bool held);
    void apply_at_end(PlayerCommand const& command);
    // What loops, saves and the held end add to the run (player_span_actions.cpp).
    void toggle_loop();
    void loop_at_span_end();
    void save_picture();
    void start_gathering();
    void gather_frame(FrameReason reason, std::uint32_t duration_us);
    void seek_marker(std::string const& text);
    std::optional<PlayerCommand> next_command();
    std::uint64_t us_on_view(Clock::time_point now) const;
    void refresh_title(Clock::time_point now, bool now_or_never = false);
    PlayerView title_view() const;
    void keep_history();
    bool history_on_view() const;

    PlayerOutput& m_output;
    PlayerSettings m_settings;
    bool m_restartable = false;
    bool m_ending = false; // the end is being presented, or stays on view
    bool m_quit = false;   // the viewer asked the run to end

    RunLog m_log;
    RunSeek m_seek;
    FramePace m_pace;
    ViewerState m_view;
    StudyState m_study;
    std::deque<PlayerCommand> m_commands;

    bool m_touched = false; // the viewer has used a key or given a command
    bool m_holding_end = false;
    std::optional<PlayedSpan> m_loop;
    std::optional<ClipGathering> m_gathering;
};

}
