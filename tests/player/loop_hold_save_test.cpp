// Looping what plays, holding the end after the viewer's doings, seeking to a marker by name and
// saving the frame on view or what plays, on a small program whose every frame is known: the
// screen's colour is the frame's own number plus one.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/platform/marker.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/run/virtual_player_output.h"

namespace kestova::player {
namespace {

using namespace std::chrono_literals;

// Frames:  0 wait   [Intro, "intro"]
//          1 wait, 2 wait (the same picture as 1)
//          3 step   [Wipe]    4 step    (the transition ends at 5)
//          5 wait
//          6 wait   [Outro, "outro"]
//          7 step   [Wipe, again]       (ends at 8)
//          8 wait
//          9 the end
void Program()
{
    auto& display = CurrentDisplay();
    auto show = [&](std::uint8_t color) { display.screen().fill(color); };
    SetDisplayMode(13);
    AnnouncePhase("Intro", "intro");
    show(1);
    display.wait(100'000);
    show(2);
    display.wait(100'000);
    display.wait(50'000);
    AnnounceTransition("Wipe");
    show(4);
    display.step();
    show(5);
    display.step();
    AnnounceTransitionDone();
    show(6);
    display.wait(100'000);
    AnnouncePhase("Outro", "outro");
    show(7);
    display.wait(100'000);
    AnnounceTransition("Wipe");
    show(8);
    display.step();
    AnnounceTransitionDone();
    show(9);
    display.wait(100'000);
}

constexpr std::uint64_t kEndFrame = 9;
constexpr double kRunSeconds = 0.55 + 3 / kRefreshHz;

class PlayerSpanTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        static HeadlessDisplay idle;
        InstallDisplay(idle);
    }

    // Plays the program; `idle` is asked for a command whenever the run waits for the viewer.
    int Play(PlayerSettings settings, std::function<std::optional<PlayerCommand>()> idle = [] { return std::nullopt; })
    {
        run = std::make_unique<SeekableDisplay>(output, std::move(settings));
        output.on_present([this](Display const& display) {
            // The mode switch's black picture is no frame.
            if (display.screen()[0] == 0)
                return;
            presented.push_back(run->position().frame);
            // Every frame presented shows its own picture.
            std::uint8_t const expected = static_cast<std::uint8_t>(std::min(run->position().frame, kEndFrame - 1) + 1);
            EXPECT_EQ(display.screen()[0], expected == 3 ? 2 : expected) << "frame " << run->position().frame;
            if (on_present)
                on_present();
        });
        output.on_idle(std::move(idle));
        InstallDisplay(*run);
        return run->run(Program);
    }

    VirtualPlayerOutput output;
    std::unique_ptr<SeekableDisplay> run;
    std::vector<std::uint64_t> presented;
    std::function<void()> on_present;
};

PlayerSettings PausedAt(std::uint64_t frame)
{
    PlayerSettings settings;
    settings.start_frame = frame;
    settings.paused = true;
    return settings;
}

// What a clip's writer was handed: each pass's frames, and whether it was finished.
struct KeptClip {
    SavedClip clip;
    std::vector<std::vector<SavedFrame>> passes;
    int finished = 0;
};

// Keeps every frame it is handed over `passes` passes; fails at the frame `fail_at` of the
// first pass, when given.
class KeepingWriter final : public ClipWriter {
public:
    KeepingWriter(KeptClip& kept, int passes, std::optional<std::size_t> fail_at = std::nullopt)
        : m_kept(kept)
        , m_passes(passes)
        , m_fail_at(fail_at)
    {
    }
    int passes() const override { return m_passes; }
    bool frame(int pass, SavedFrame const& frame) override
    {
        if (std::size_t(pass) >= m_kept.passes.size())
            m_kept.passes.resize(std::size_t(pass) + 1);
        m_kept.passes[std::size_t(pass)].push_back(frame);
        return !(pass == 0 && m_fail_at && m_kept.passes[0].size() > *m_fail_at);
    }
    std::string finish() override
    {
        ++m_kept.finished;
        return m_fail_at ? "clip not saved" : "clip saved";
    }

private:
    KeptClip& m_kept;
    int m_passes;
    std::optional<std::size_t> m_fail_at;
};

// A save hook that keeps each clip in `clips`.
std::function<std::unique_ptr<ClipWriter>(SavedClip const&)> KeepClips(std::deque<KeptClip>& clips, int passes = 1, std::optional<std::size_t> fail_at = std::nullopt)
{
    return [&clips, passes, fail_at](SavedClip const& clip) {
        clips.push_back({ clip, {}, 0 });
        return std::make_unique<KeepingWriter>(clips.back(), passes, fail_at);
    };
}

// L plays the transition in progress, else the phase, again from its first frame at its end,
// also where that end is not yet known when L is pressed, and the run's end for the last phase;
// L again plays on.
TEST_F(PlayerSpanTest, TheLoopPlaysWhatPlaysAgainUntilAskedAgain)
{
    struct Case {
        char const* name;
        std::uint64_t start;
        std::vector<std::uint64_t> frames; // presented from the start on, while looping
    };
    Case const cases[] = {
        { "the transition", 4, { 4, 3, 4, 3, 4, 3 } },
        { "a phase, its end unknown yet", 1, { 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0 } },
        { "a phase after its transition", 5, { 5, 0, 1, 2, 3, 4, 5, 0 } },
        { "the last phase, up to the run's end", 8, { 8, 6, 7, 8, 6, 7, 8 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        output = VirtualPlayerOutput {};
        presented.clear();
        bool looping_seen = true;
        on_present = [&] {
            if (presented.size() > 1 && presented.size() <= c.frames.size())
                looping_seen = looping_seen && run->view().looping;
            if (presented.size() == c.frames.size())
                run->command({ PlayerAction::ToggleLoop });
        };
        int idle = 0;
        EXPECT_EQ(Play(PausedAt(c.start),
                      [&]() -> std::optional<PlayerCommand> {
                          switch (idle++) {
                          case 0:
                              return PlayerCommand { PlayerAction::ToggleLoop };
                          case 1:
                              return PlayerCommand { PlayerAction::TogglePause };
                          default:
                              return std::nullopt;
                          }
                      }),
            0);
        ASSERT_GT(presented.size(), c.frames.size());
        EXPECT_EQ(std::vector<std::uint64_t>(presented.begin(), presented.begin() + static_cast<std::ptrdiff_t>(c.frames.size())), c.frames);
        EXPECT_TRUE(looping_seen);
        // Let go, the run plays on to its end.
        EXPECT_EQ(presented.back(), kEndFrame);
        EXPECT_FALSE(run->view().looping);
        on_present = nullptr;
    }
}

// Untouched, the run ends at its end as without the setting; after a key or a command the end
// is held, paused, until Space or Home plays again (from the start) or Escape lets it go.
TEST_F(PlayerSpanTest, TheEndIsHeldOnlyAfterTheViewersDoings)
{
    enum class Touch { None, UnboundKey, Command };
    struct Case {
        char const* name;
        Touch touch;
        bool stay_after_end;
        bool held;
    };
    Case const cases[] = {
        { "untouched", Touch::None, false, false },
        { "untouched, staying after the end", Touch::None, true, false },
        { "a key of no command", Touch::UnboundKey, false, true },
        { "a command", Touch::Command, false, true },
        { "a command, staying after the end", Touch::Command, true, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        output = VirtualPlayerOutput {};
        presented.clear();
        PlayerSettings settings;
        settings.viewer_keys = true;
        settings.hold_end = true;
        settings.stay_after_end = c.stay_after_end;
        if (c.touch == Touch::Command) {
            output.schedule(10ms, { PlayerAction::ToggleHelp });
            output.schedule(20ms, { PlayerAction::ToggleHelp });
        }
        on_present = [&] {
            if (c.touch == Touch::UnboundKey && presented.size() == 2)
                run->input().feed({ InputEvent::Type::KeyDown, Key::X });
        };
        std::vector<PlayerView> held_views;
        std::vector<bool> finished;
        std::vector<PlayerCommand> const replies { { PlayerAction::TogglePause }, { PlayerAction::Start } };
        int const status = Play(settings, [&]() -> std::optional<PlayerCommand> {
            held_views.push_back(run->view());
            finished.push_back(output.finished());
            EXPECT_EQ(run->position().frame, kEndFrame);
            if (!c.held || held_views.size() > replies.size())
                return std::nullopt;
            return replies[held_views.size() - 1];
        });
        EXPECT_EQ(status, 0);
        if (!c.held && !c.stay_after_end) {
            EXPECT_TRUE(held_views.empty());
            EXPECT_TRUE(output.finished());
            EXPECT_EQ(presented.size(), kEndFrame + 1);
            continue;
        }
        ASSERT_EQ(held_views.size(), c.held ? 3u : 1u);
        for (auto const& view : held_views) {
            EXPECT_EQ(view.holding_end, c.held);
            EXPECT_EQ(view.paused, c.held);
        }
        // Held, the run is not over: no face is told it is (a window stays open); one that
        // keeps the end on view anyway is, when the end is not held.
        for (bool const was_finished : finished)
            EXPECT_EQ(was_finished, !c.held);
        if (c.held) {
            // Space and Home each played the whole run again, playing, not paused.
            EXPECT_EQ(presented.size(), 3 * (kEndFrame + 1));
            EXPECT_EQ(std::count(presented.begin(), presented.end(), 0u), 3);
        }
    }
}

// Escape at the held end lets it go: the run ends there, or stays unheld where it would anyway.
TEST_F(PlayerSpanTest, EscapeLetsTheHeldEndGo)
{
    for (bool const stay_after_end : { false, true }) {
        SCOPED_TRACE(stay_after_end ? "staying after the end" : "ending");
        output = VirtualPlayerOutput {};
        presented.clear();
        PlayerSettings settings;
        settings.viewer_keys = true;
        settings.hold_end = true;
        settings.stay_after_end = stay_after_end;
        output.schedule(10ms, { PlayerAction::ToggleHelp });
        std::vector<bool> holding;
        EXPECT_EQ(Play(settings,
                      [&]() -> std::optional<PlayerCommand> {
                          holding.push_back(run->view().holding_end);
                          if (holding.size() > 1)
                              return std::nullopt;
                          run->input().feed({ InputEvent::Type::KeyDown, Key::Escape });
                          return PlayerCommand { PlayerAction::ToggleHelp };
                      }),
            0);
        EXPECT_TRUE(output.finished());
        // Held once; staying, the end is then on view unheld and unpaused.
        EXPECT_EQ(holding, stay_after_end ? (std::vector<bool> { true, false }) : (std::vector<bool> { true }));
        EXPECT_FALSE(run->paused());
    }
}

// A marker by name or label in any case, with :N for its N-th time, at the start or asked for
// backwards or forwards. What names no marker of the run is told: at once, staying where it is,
// where the run's timeline knows every marker ahead; else once the run has played to its end.
TEST_F(PlayerSpanTest, MarkerSeeksLandAfterTheMarkerNamed)
{
    struct Case {
        char const* text;
        std::uint64_t from; // the frame the seek is asked on; kEndFrame + 1: as the start marker
        std::uint64_t lands;
        char const* notice; // part of the notice, or "" for none
        std::optional<std::uint64_t> lands_with_timeline = std::nullopt; // when not `lands`
    };
    constexpr std::uint64_t kAsStart = kEndFrame + 1;
    Case const cases[] = {
        { "Outro", kAsStart, 6, "" },
        { "wipe:2", kAsStart, 7, "" },
        { "OUTRO", kAsStart, 6, "" },
        { "Wipe", 8, 3, "" },
        { "Wipe:2", 0, 7, "" },
        { "intro", 5, 0, "" },
        { "Wipe:0", 4, 4, "Wipe:0: a marker is NAME or NAME:N, N counting from 1" },
        { "", 4, 4, "no time, frame or marker given" },
        { "Wipe:3", 4, kEndFrame, "Wipe:3: the marker comes 2 times only", 4 },
        { "Nowhere", kAsStart, kEndFrame, "Nowhere: no marker of that name in the run", 0 },
        { "Outro\x1b[31m", 2, kEndFrame, "Outro\\x1b[31m: no marker of that name in the run", 2 },
    };
    RunTimeline timeline;
    {
        HeadlessDisplay scan;
        InstallDisplay(scan);
        RunProgram(Program);
        timeline.markers = scan.markers();
        timeline.end = { kEndFrame + 1, 550'000, 3 };
    }
    for (bool const with_timeline : { false, true })
        for (auto const& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\" from " + std::to_string(c.from) + (with_timeline ? " with a timeline" : ""));
            output = VirtualPlayerOutput {};
            presented.clear();
            PlayerSettings settings = PausedAt(c.from);
            if (with_timeline)
                settings.timeline = timeline;
            if (c.from == kAsStart) {
                settings.start_frame.reset();
                settings.start_marker = c.text;
            }
            std::vector<std::uint64_t> idle_frames;
            std::string notice;
            Play(settings, [&]() -> std::optional<PlayerCommand> {
                idle_frames.push_back(run->position().frame);
                notice = run->view().notice;
                if (idle_frames.size() == 1 && c.from != kAsStart)
                    return PlayerCommand { PlayerAction::SeekMarker, 0, 0, c.text };
                return std::nullopt;
            });
            ASSERT_FALSE(idle_frames.empty());
            EXPECT_EQ(idle_frames.back(), with_timeline && c.lands_with_timeline ? *c.lands_with_timeline : c.lands);
            if (*c.notice)
                EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
            else
                EXPECT_EQ(notice, "");
        }
}

// Commands given together (a burst of keys) are all carried out before the run waits again, even
// when the first plays the run again (a study view's history): none waits for the next key.
TEST_F(PlayerSpanTest, CommandsGivenTogetherAreAllCarriedOutBeforeTheNextWait)
{
    std::vector<PlayerView> seen;
    Play(PausedAt(5), [&]() -> std::optional<PlayerCommand> {
        seen.push_back(run->view());
        if (seen.size() > 1)
            return std::nullopt;
        for (auto const action : { PlayerAction::ToggleInspector, PlayerAction::ToggleColorGrid, PlayerAction::ToggleChanges, PlayerAction::ToggleInspector })
            run->command({ action });
        return PlayerCommand { PlayerAction::SeekFrame, 5 }; // where it is: changes nothing
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].frame, 5u);
    EXPECT_FALSE(seen[1].inspector);
    EXPECT_TRUE(seen[1].color_grid);
    EXPECT_TRUE(seen[1].changes);
}

// + and - step the speed; at either end they say so rather than nothing.
TEST_F(PlayerSpanTest, SpeedKeysAtEitherEndSaySo)
{
    struct Case {
        double speed;
        PlayerAction action;
        double after;
        char const* notice;
    };
    Case const cases[] = {
        { 2, PlayerAction::Faster, 4, "" },
        { 4, PlayerAction::Faster, 4, "\xC3\x97" "4 is the fastest speed" },
        { 0.25, PlayerAction::Slower, 0.25, "\xC3\x97" "0.25 is the slowest speed" },
        { 4, PlayerAction::Slower, 2, "" },
    };
    for (auto const& c : cases) {
        output = VirtualPlayerOutput {};
        PlayerSettings settings = PausedAt(2);
        settings.speed = c.speed;
        int idle = 0;
        Play(settings, [&]() -> std::optional<PlayerCommand> {
            if (idle++ == 0)
                return PlayerCommand { c.action };
            if (idle == 2) {
                EXPECT_EQ(run->speed(), c.after) << c.speed;
                EXPECT_EQ(run->view().notice, c.notice) << c.speed;
            }
            return std::nullopt;
        });
        EXPECT_GE(idle, 2);
    }
}

// S hands the frame on view to the program's hook; Shift+S the frames of what plays, from its
// marker up to the frame after its last, gathered by playing the run again; then the run is back
// on the frame on view, paused or playing as it was, and the hook's answer is the notice.
TEST_F(PlayerSpanTest, SavesHandThePicturesOnViewToTheProgram)
{
    struct Expected {
        std::uint8_t color;
        FrameReason reason;
        std::uint32_t duration_us;
    };
    struct Case {
        char const* name;
        std::uint64_t on_view;
        char const* marker;
        std::uint64_t first_frame;
        std::vector<Expected> frames;
    };
    Case const cases[] = {
        { "the transition", 4, "Wipe", 3, { { 4, FrameReason::Step, 0 }, { 5, FrameReason::Step, 0 } } },
        { "a phase", 5, "Intro", 0,
            { { 1, FrameReason::Wait, 100'000 }, { 2, FrameReason::Wait, 100'000 }, { 2, FrameReason::Wait, 50'000 }, { 4, FrameReason::Step, 0 },
                { 5, FrameReason::Step, 0 }, { 6, FrameReason::Wait, 100'000 } } },
        { "the last phase", 8, "Outro", 6, { { 7, FrameReason::Wait, 100'000 }, { 8, FrameReason::Step, 0 }, { 9, FrameReason::Wait, 100'000 } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        output = VirtualPlayerOutput {};
        presented.clear();
        PlayerSettings settings = PausedAt(c.on_view);
        std::vector<SavedPicture> pictures;
        std::deque<KeptClip> clips;
        settings.save_picture = [&](SavedPicture const& picture) {
            pictures.push_back(picture);
            return std::string("picture saved");
        };
        // Two passes, as a writer that looks at the clip before it writes asks for.
        settings.save_clip = KeepClips(clips, 2);
        std::vector<std::uint64_t> idle_frames;
        std::vector<std::string> notices;
        std::vector<bool> paused;
        std::vector<PlayerCommand> const commands { { PlayerAction::SavePicture }, { PlayerAction::SaveClip } };
        Play(settings, [&]() -> std::optional<PlayerCommand> {
            idle_frames.push_back(run->position().frame);
            notices.push_back(run->view().notice);
            paused.push_back(run->paused());
            if (idle_frames.size() > commands.size())
                return std::nullopt;
            return commands[idle_frames.size() - 1];
        });
        EXPECT_EQ(idle_frames, (std::vector<std::uint64_t>(3, c.on_view)));
        EXPECT_EQ(notices, (std::vector<std::string> { "", "picture saved", "clip saved" }));
        EXPECT_EQ(paused, std::vector<bool>(3, true));
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].frame, c.on_view);
        EXPECT_EQ(pictures[0].screen[0], c.on_view + 1);
        EXPECT_EQ(pictures[0].colors_vga6, run->colors_vga6());
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].clip.marker, c.marker);
        EXPECT_EQ(clips[0].clip.first_frame, c.first_frame);
        EXPECT_EQ(clips[0].finished, 1);
        ASSERT_EQ(clips[0].passes.size(), 2u);
        auto const& frames = clips[0].passes[1];
        ASSERT_EQ(frames.size(), c.frames.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            auto const& frame = frames[i];
            auto const& surveyed = clips[0].passes[0][i];
            EXPECT_TRUE(surveyed.reason == frame.reason && surveyed.duration_us == frame.duration_us && surveyed.screen == frame.screen
                && surveyed.colors_vga6 == frame.colors_vga6)
                << "the passes differ at frame " << i;
            EXPECT_EQ(frame.screen[0], c.frames[i].color) << "frame " << i;
            EXPECT_TRUE(std::all_of(frame.screen.begin(), frame.screen.end(), [&](std::uint8_t v) { return v == c.frames[i].color; }));
            EXPECT_EQ(frame.reason, c.frames[i].reason) << "frame " << i;
            EXPECT_EQ(frame.duration_us, c.frames[i].duration_us) << "frame " << i;
        }
        // Nothing gathered was presented: the frame on view came back, once (and once more as
        // the run ended there).
        EXPECT_EQ(presented, (std::vector<std::uint64_t>(3, c.on_view)));
    }
}

// Saving while playing: the run comes back to the very moment on view, and the whole run still
// lasts its scripted time.
TEST_F(PlayerSpanTest, AClipSavedWhilePlayingKeepsThePace)
{
    PlayerSettings settings;
    std::deque<KeptClip> clips;
    settings.save_clip = KeepClips(clips, 2);
    // Half-way through frame 1, whose phase ends at frame 6, not yet played.
    output.schedule(150ms, { PlayerAction::SaveClip });
    EXPECT_EQ(Play(settings), 0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip.marker, "Intro");
    ASSERT_EQ(clips[0].passes.size(), 2u);
    EXPECT_EQ(clips[0].passes[0].size(), 6u);
    EXPECT_EQ(clips[0].passes[1].size(), 6u);
    EXPECT_EQ(presented, (std::vector<std::uint64_t> { 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    double const elapsed_s = std::chrono::duration<double>(output.now().time_since_epoch()).count();
    EXPECT_NEAR(elapsed_s, kRunSeconds, 1e-5);
    EXPECT_EQ(run->view().notice, "clip saved");
}

// A writer that fails is handed no more frames: the run comes straight back to the frame on
// view and tells what the writer says, and a later save starts afresh.
TEST_F(PlayerSpanTest, AClipWhoseWriterFailsStopsThereAndComesBack)
{
    PlayerSettings settings = PausedAt(5);
    std::deque<KeptClip> clips;
    settings.save_clip = KeepClips(clips, 2, 1);
    std::vector<std::uint64_t> idle_frames;
    std::vector<std::string> notices;
    Play(settings, [&]() -> std::optional<PlayerCommand> {
        idle_frames.push_back(run->position().frame);
        notices.push_back(run->view().notice);
        if (idle_frames.size() > 1)
            return std::nullopt;
        return PlayerCommand { PlayerAction::SaveClip };
    });
    ASSERT_EQ(clips.size(), 1u);
    ASSERT_EQ(clips[0].passes.size(), 1u);
    EXPECT_EQ(clips[0].passes[0].size(), 2u);
    EXPECT_EQ(clips[0].finished, 1);
    EXPECT_EQ(idle_frames, (std::vector<std::uint64_t> { 5, 5 }));
    EXPECT_EQ(notices, (std::vector<std::string> { "", "clip not saved" }));
    EXPECT_EQ(presented, (std::vector<std::uint64_t> { 5, 5, 5 }));
}

// Q pressed right after saves takes its turn behind them: every clip asked for is made before
// the run ends. (A face ends the program as soon as it finds a stop pending, between any two
// frames, gathered ones too.)
TEST_F(PlayerSpanTest, ACloseKeyAfterSavesEndsTheRunOnceTheyAreMade)
{
    PlayerSettings settings = PausedAt(5);
    settings.viewer_keys = true;
    settings.close_keys = true;
    std::deque<KeptClip> clips;
    settings.save_clip = KeepClips(clips, 2);
    auto finished = [&] { return std::count_if(clips.begin(), clips.end(), [](KeptClip const& c) { return c.finished > 0; }); };
    std::optional<long> finished_at_stop;
    auto look = [&] {
        if (run->pending_stop() && !finished_at_stop)
            finished_at_stop = finished();
    };
    on_present = look;
    int idles = 0;
    int const status = Play(settings, [&]() -> std::optional<PlayerCommand> {
        look();
        if (idles++ == 0) {
            auto& input = run->input();
            input.feed({ InputEvent::Type::KeyDown, Key::LeftShift });
            for (int i = 0; i < 3; ++i) {
                input.feed({ InputEvent::Type::KeyDown, Key::S });
                input.feed({ InputEvent::Type::KeyUp, Key::S });
            }
            input.feed({ InputEvent::Type::KeyUp, Key::LeftShift });
            input.feed({ InputEvent::Type::KeyDown, Key::Q });
            look();
        }
        return std::nullopt;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(finished(), 3);
    if (finished_at_stop) {
        EXPECT_EQ(*finished_at_stop, 3) << "the stop came before the saves were made";
    }
}

}
}
