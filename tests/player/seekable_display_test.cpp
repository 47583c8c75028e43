// The seekable run on a virtual clock against the golden trace: wherever a seek lands, forwards
// or backwards, by frame, time or marker, the picture and colour table are those of that line.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/player/panels/player_help.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/run/virtual_player_output.h"
#include "showcase/showcase.h"

namespace kestova::player {
namespace {

using namespace std::chrono_literals;

struct GoldenFrame {
    std::string kind;
    double start_us = 0, length_us = 0;
    std::uint64_t whole_start_us = 0; // as RunPosition::whole_us()
    std::string screen, palette;
};

std::vector<GoldenFrame> const& Golden()
{
    static std::vector<GoldenFrame> const frames = [] {
        std::vector<GoldenFrame> list;
        std::ifstream in(GOLDEN_TRACE);
        double clock_us = 0;
        RunPosition at;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            GoldenFrame frame;
            std::string number;
            fields >> frame.kind;
            if (frame.kind != "step")
                fields >> number;
            fields >> frame.screen >> frame.palette;
            frame.length_us = frame.kind == "wait" ? std::stod(number) : frame.kind == "step" ? kStepDurationUs : 0;
            frame.start_us = clock_us;
            frame.whole_start_us = at.whole_us();
            clock_us += frame.length_us;
            at.waited_us += frame.kind == "wait" ? std::stoull(number) : 0;
            at.steps += frame.kind == "step";
            list.push_back(frame);
        }
        return list;
    }();
    return frames;
}

std::string Crc(std::uint8_t const* data, std::size_t size)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
    return text;
}

// The markers of a plain headless run of the script.
std::vector<PlayedMarker> ScriptMarkers()
{
    HeadlessDisplay display;
    InstallDisplay(display);
    RunProgram(showcase::RunShowcase);
    return display.markers();
}

PlayerSettings Settings(bool paused, double speed = 1)
{
    PlayerSettings settings;
    settings.title = "kestova";
    settings.paused = paused;
    settings.speed = speed;
    return settings;
}

class SeekableRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(KESTOVA_DATA_DIR);
        ASSERT_GT(Golden().size(), 1000u) << "no golden trace at " GOLDEN_TRACE;
    }
    void TearDown() override
    {
        static HeadlessDisplay idle;
        InstallDisplay(idle);
        std::filesystem::current_path(previous_folder);
    }

    // Plays the script on a seekable display; `idle` is asked for a command each time the run
    // waits paused, and sees the display with the frame on view.
    int Play(PlayerSettings settings, std::function<std::optional<PlayerCommand>(SeekableDisplay&)> idle)
    {
        display = std::make_unique<SeekableDisplay>(output, std::move(settings));
        output.on_idle([&, idle] { return idle(*display); });
        InstallDisplay(*display);
        return display->run(showcase::RunShowcase);
    }

    // Empty when the picture on view is the one of its frame's golden line.
    std::string CheckOnView(SeekableDisplay const& on_view) const
    {
        auto const frame = on_view.position().frame;
        if (frame >= Golden().size())
            return "frame " + std::to_string(frame) + " is past the end of the golden trace";
        auto const& golden = Golden()[frame];
        std::string const screen = Crc(on_view.screen().data(), on_view.screen().size());
        std::string const palette = Crc(on_view.colors_vga6().data(), on_view.colors_vga6().size());
        if (screen == golden.screen && palette == golden.palette)
            return {};
        return "frame " + std::to_string(frame) + ": " + screen + " " + palette + ", golden " + golden.screen + " " + golden.palette;
    }

    VirtualPlayerOutput output;
    std::unique_ptr<SeekableDisplay> display;
    std::filesystem::path previous_folder;
};

TEST_F(SeekableRunTest, EveryMarkerAndRandomFramesShowTheirGoldenPicturesForwardsAndBackwards)
{
    std::vector<std::uint64_t> targets;
    for (auto const& marker : ScriptMarkers())
        targets.push_back(marker.at.frame);
    ASSERT_GE(targets.size(), 60u);
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint64_t> any_frame(0, Golden().size() - 2); // not the end frame
    for (int i = 0; i < 50; ++i)
        targets.push_back(any_frame(random));
    std::shuffle(targets.begin(), targets.end(), random);

    std::size_t next = 0, checked = 0, backwards = 0, forwards = 0;
    std::optional<std::uint64_t> sought;
    std::vector<std::string> mismatches;
    int const status = Play(Settings(true), [&](SeekableDisplay& on_view) -> std::optional<PlayerCommand> {
        std::uint64_t const frame = on_view.position().frame;
        if (sought) {
            EXPECT_EQ(frame, *sought);
            if (auto mismatch = CheckOnView(on_view); !mismatch.empty())
                mismatches.push_back(mismatch);
            ++checked;
        }
        if (next == targets.size())
            return std::nullopt;
        sought = targets[next++];
        backwards += *sought < frame;
        forwards += *sought > frame;
        return PlayerCommand { PlayerAction::SeekFrame, *sought };
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(checked, targets.size());
    EXPECT_GT(backwards, 20u);
    EXPECT_GT(forwards, 20u);
    for (auto const& mismatch : mismatches)
        ADD_FAILURE() << mismatch;
}

// Shift+Right from the start visits the first frame after each marker in turn, Shift+Left
// back again; a seek by time lands on the frame on view at that time.
TEST_F(SeekableRunTest, MarkerAndTimeSeeksLandOnTheirFrames)
{
    auto const markers = ScriptMarkers();
    std::vector<std::uint64_t> marker_frames;
    for (auto const& marker : markers)
        if (marker_frames.empty() || marker_frames.back() != marker.at.frame)
            marker_frames.push_back(marker.at.frame);
    if (marker_frames.front() == 0)
        marker_frames.erase(marker_frames.begin());

    std::vector<std::uint64_t> visited;
    std::vector<double> const times { 61.42, 0.5, 104.0, 30.0, 12.345 };
    std::size_t time_index = 0;
    bool back = false;
    std::vector<std::string> mismatches;
    Play(Settings(true), [&](SeekableDisplay& on_view) -> std::optional<PlayerCommand> {
        if (auto mismatch = CheckOnView(on_view); !mismatch.empty())
            mismatches.push_back(mismatch);
        std::uint64_t const frame = on_view.position().frame;
        if (!back) {
            if (frame != 0)
                visited.push_back(frame);
            if (visited.size() < marker_frames.size())
                return PlayerCommand { PlayerAction::NextMarker };
            back = true;
            return PlayerCommand { PlayerAction::PreviousMarker };
        }
        if (time_index == 0) {
            visited.push_back(frame);
            if (frame != marker_frames.front())
                return PlayerCommand { PlayerAction::PreviousMarker };
        }
        if (time_index > 0) {
            double const at_us = times[time_index - 1] * 1e6;
            auto const& golden = Golden()[frame];
            EXPECT_LE(golden.start_us, at_us) << "frame " << frame << " for " << times[time_index - 1] << " s";
            EXPECT_GT(golden.start_us + golden.length_us, at_us) << "frame " << frame << " for " << times[time_index - 1] << " s";
            EXPECT_NEAR(on_view.view().seconds, times[time_index - 1], 1e-6);
        }
        if (time_index == times.size())
            return std::nullopt;
        return PlayerCommand { PlayerAction::SeekTime, 0, times[time_index++] };
    });
    std::vector<std::uint64_t> expected = marker_frames;
    expected.insert(expected.end(), marker_frames.rbegin() + 1, marker_frames.rend());
    EXPECT_EQ(visited, expected);
    for (auto const& mismatch : mismatches)
        ADD_FAILURE() << mismatch;
}

TEST_F(SeekableRunTest, StepsGoOneFrameEitherWayAndEndGoesToTheFinale)
{
    auto const markers = ScriptMarkers();
    auto const finale = std::find_if(markers.begin(), markers.end(), [](PlayedMarker const& m) { return m.name == "Finale"; });
    ASSERT_NE(finale, markers.end());

    std::vector<PlayerAction> const actions { PlayerAction::StepForward, PlayerAction::StepForward, PlayerAction::StepBack,
        PlayerAction::Finale, PlayerAction::StepBack, PlayerAction::StepForward, PlayerAction::Start, PlayerAction::Finale };
    std::vector<std::uint64_t> const expected { 0, 1, 2, 1, finale->at.frame, finale->at.frame - 1, finale->at.frame, 0, finale->at.frame };
    std::vector<std::uint64_t> visited;
    std::size_t next = 0;
    PlayerSettings settings = Settings(true);
    settings.end_marker = "Finale";
    Play(settings, [&](SeekableDisplay& on_view) -> std::optional<PlayerCommand> {
        visited.push_back(on_view.position().frame);
        EXPECT_EQ(CheckOnView(on_view), "");
        if (next == actions.size())
            return std::nullopt;
        return PlayerCommand { actions[next++] };
    });
    EXPECT_EQ(visited, expected);
}

// End goes to the finale from anywhere: from the last frame reached by stepping (the end then
// held, as the viewer has used a key), from a start on the end and from a frame before it.
TEST_F(SeekableRunTest, EndGoesToTheFinaleFromTheEndToo)
{
    auto const markers = ScriptMarkers();
    auto const finale = std::find_if(markers.begin(), markers.end(), [](PlayedMarker const& m) { return m.name == "Finale"; });
    ASSERT_NE(finale, markers.end());
    std::uint64_t const end_frame = Golden().size() - 1;
    struct Case {
        char const* name;
        std::uint64_t start_frame;
        std::vector<PlayerAction> actions;
    };
    std::vector<Case> const cases {
        { "stepped onto the end", end_frame - 1, { PlayerAction::StepForward, PlayerAction::Finale } },
        { "started on the end", end_frame, { PlayerAction::Finale } },
        { "before the end", end_frame - 1, { PlayerAction::Finale } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSettings settings = Settings(true);
        settings.start_frame = c.start_frame;
        settings.end_marker = "Finale";
        settings.hold_end = true;
        std::uint64_t last = 0;
        std::size_t next = 0;
        output = VirtualPlayerOutput {};
        Play(settings, [&](SeekableDisplay& on_view) -> std::optional<PlayerCommand> {
            last = on_view.position().frame;
            if (next == c.actions.size())
                return next++ == c.actions.size() ? std::optional<PlayerCommand>(PlayerCommand { PlayerAction::Quit }) : std::nullopt;
            return PlayerCommand { c.actions[next++] };
        });
        EXPECT_EQ(last, finale->at.frame);
    }
}

// Untouched, the run takes exactly the scripted time; every speed divides it; a seek past the
// end stops on the end's picture.
TEST_F(SeekableRunTest, SpeedsScaleTheWholeRunAndTheEndIsNotOverrun)
{
    double const scripted_s = Golden().back().start_us / 1e6;
    for (double const speed : SpeedSteps()) {
        VirtualPlayerOutput fresh;
        SeekableDisplay run(fresh, Settings(false, speed));
        InstallDisplay(run);
        EXPECT_EQ(run.run(showcase::RunShowcase), 0);
        EXPECT_TRUE(fresh.finished());
        double const elapsed_s = std::chrono::duration<double>(fresh.now().time_since_epoch()).count();
        EXPECT_NEAR(elapsed_s, scripted_s / speed, 0.002 + 1e-4 * scripted_s / speed) << "speed " << speed;
    }

    std::uint64_t landed = 0;
    PlayerSettings past_the_end = Settings(true);
    past_the_end.start_frame = 999'999;
    Play(past_the_end, [&](SeekableDisplay& on_view) -> std::optional<PlayerCommand> {
        landed = on_view.position().frame;
        return std::nullopt;
    });
    EXPECT_EQ(landed, Golden().size() - 1);
}

// However a step or seek reaches the end, or runs past it, the end's picture stays on view,
// paused, and the run goes on from there: the program ends only when played on or closed.
TEST_F(SeekableRunTest, StepsAndSeeksOntoTheEndHoldItsPicture)
{
    std::uint64_t const end_frame = Golden().size() - 1;
    struct Case {
        char const* name;
        std::uint64_t start_frame;
        bool paused;
        std::optional<PlayerCommand> command; // given once on the first frame on view
        std::string end_marker = {};
    };
    std::vector<Case> const cases {
        { "Right on the last frame", end_frame - 1, true, PlayerCommand { PlayerAction::StepForward } },
        { "started on the end", end_frame, true, std::nullopt },
        { "started past the end", 99'999'999, false, std::nullopt },
        { "PgDn near the end", end_frame - 2, true, PlayerCommand { PlayerAction::Forward } },
        { "a time past the end", 0, true, PlayerCommand { PlayerAction::SeekTime, 0, 1e6 } },
        { "a frame past the end", 0, true, PlayerCommand { PlayerAction::SeekFrame, end_frame + 5 } },
        { "End without an end marker", 0, true, PlayerCommand { PlayerAction::Finale } },
        { "End to a marker the run lacks", 0, true, PlayerCommand { PlayerAction::Finale }, "NoSuchMarker" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSettings settings = Settings(c.paused);
        settings.start_frame = c.start_frame;
        settings.end_marker = c.end_marker;
        std::vector<std::uint64_t> visited;
        bool finished_on_view = false;
        std::vector<PlayerCommand> then { { PlayerAction::StepForward }, { PlayerAction::Forward }, { PlayerAction::StepBack } };
        if (c.command)
            then.insert(then.begin(), *c.command);
        std::size_t next = 0;
        output = VirtualPlayerOutput {};
        int const status = Play(settings, [&](SeekableDisplay& on_view) -> std::optional<PlayerCommand> {
            visited.push_back(on_view.position().frame);
            finished_on_view = finished_on_view || output.finished();
            EXPECT_EQ(CheckOnView(on_view), "");
            if (next == then.size())
                return std::nullopt;
            return then[next++];
        });
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(finished_on_view);
        // On the end (from wherever the case started), stays there, then one frame back.
        ASSERT_GE(visited.size(), 3u);
        std::vector<std::uint64_t> const last(visited.end() - 3, visited.end());
        EXPECT_EQ(last, (std::vector<std::uint64_t> { end_frame, end_frame, end_frame - 1 }));
    }
}

// PgUp then PgDn (and PgDn then PgUp) comes back to the frame it left, from every frame of the
// run, and PgUp lands on the frame on view ten seconds earlier.
TEST_F(SeekableRunTest, TenSecondsBackAndForwardReturnToTheSameFrameEverywhere)
{
    auto const& golden = Golden();
    std::uint64_t const end_frame = golden.size() - 1;
    constexpr std::uint64_t kSkip = 10'000'000;
    // Each frame costs a replay from the start; the sanitizers' build (unoptimised, every access
    // checked) takes every 16th, the others every frame.
#ifdef __SANITIZE_ADDRESS__
    constexpr std::uint64_t kStride = 16;
#else
    constexpr std::uint64_t kStride = 1;
#endif
    auto frame_at = [&](std::uint64_t us) {
        auto const after = std::upper_bound(golden.begin(), golden.end(), us, [](std::uint64_t t, GoldenFrame const& f) { return t < f.whole_start_us; });
        return static_cast<std::uint64_t>(after - golden.begin()) - 1;
    };
    std::uint64_t frame = 0;
    enum { Seek, First, Inverse } stage = Seek;
    PlayerAction first = PlayerAction::Back;
    std::vector<std::string> wrong;
    auto report = [&](char const* what, std::uint64_t on) { wrong.push_back(std::string(what) + " from frame " + std::to_string(frame) + " showed " + std::to_string(on)); };
    Play(Settings(true), [&](SeekableDisplay& on_view) -> std::optional<PlayerCommand> {
        std::uint64_t const on = on_view.position().frame;
        std::uint64_t const start_us = golden[frame].whole_start_us;
        switch (stage) {
        case Seek:
            if (on != frame)
                report("seek", on);
            first = start_us >= kSkip ? PlayerAction::Back : PlayerAction::Forward;
            stage = First;
            return PlayerCommand { first };
        case First:
            if (first == PlayerAction::Back && on != frame_at(start_us - kSkip))
                report("PgUp", on);
            stage = Inverse;
            return PlayerCommand { first == PlayerAction::Back ? PlayerAction::Forward : PlayerAction::Back };
        case Inverse:
            // (PgDn from the last ten seconds lands on the end, and PgUp from there is elsewhere.)
            if (on != frame && (first == PlayerAction::Back || start_us + kSkip < golden[end_frame].whole_start_us))
                report(first == PlayerAction::Back ? "PgUp, PgDn" : "PgDn, PgUp", on);
            frame += kStride;
            if (frame >= end_frame)
                return std::nullopt;
            stage = Seek;
            return PlayerCommand { PlayerAction::SeekFrame, frame };
        }
        return std::nullopt;
    });
    EXPECT_GE(frame, end_frame);
    for (std::size_t i = 0; i < std::min<std::size_t>(wrong.size(), 20); ++i)
        ADD_FAILURE() << wrong[i];
    EXPECT_EQ(wrong.size(), 0u);
}

// Pausing holds the frame on view for as long as the pause lasts, and the frame still gets
// the rest of its time afterwards.
TEST_F(SeekableRunTest, PauseHoldsTheFrameForAsLongAsItLasts)
{
    // The first one-second hold of the run, paused half-way for five seconds.
    auto const& golden = Golden();
    auto const hold = std::find_if(golden.begin(), golden.end(), [](GoldenFrame const& f) { return f.length_us >= 1e6; });
    ASSERT_NE(hold, golden.end());
    auto const middle = std::chrono::microseconds(static_cast<long>(hold->start_us + hold->length_us / 2));
    output.schedule(middle, { PlayerAction::TogglePause });
    output.schedule(middle + 5s, { PlayerAction::TogglePause });
    EXPECT_EQ(Play(Settings(false), [](SeekableDisplay&) { return std::nullopt; }), 0);
    double const elapsed_s = std::chrono::duration<double>(output.now().time_since_epoch()).count();
    EXPECT_NEAR(elapsed_s, golden.back().start_us / 1e6 + 5, 0.002);
}

TEST_F(SeekableRunTest, TitleNamesThePhaseTheTransitionTheTimeAndTheFrame)
{
    auto const markers = ScriptMarkers();
    auto const tour = std::find_if(markers.begin(), markers.end(), [](PlayedMarker const& m) { return m.name == "WipeTour2"; });
    auto const wipe = std::find_if(tour, markers.end(), [](PlayedMarker const& m) { return m.name == "WipeColumnsOutward4"; });
    ASSERT_NE(wipe, markers.end());
    std::uint64_t const frame = wipe->at.frame + 3;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", Golden()[frame].start_us / 1e6);
    std::string const dot = " \xC2\xB7 ";
    int idle = 0;
    Play(Settings(true), [&](SeekableDisplay&) -> std::optional<PlayerCommand> {
        switch (idle++) {
        case 0:
            return PlayerCommand { PlayerAction::SeekFrame, frame };
        case 1:
            EXPECT_EQ(output.title(),
                "kestova \xE2\x80\x94 wipe tour 2" + dot + "WipeColumnsOutward4" + dot + seconds + dot + "frame " + std::to_string(frame) + dot + "paused");
            return PlayerCommand { PlayerAction::ToggleHelp };
        case 2:
            EXPECT_NE(output.title().find(PlayerHelpLine()), std::string::npos) << output.title();
            return std::nullopt;
        }
        return std::nullopt;
    });
}

// A face that keeps the end on view: a step back, a seek back or the start plays the run again
// up to there, playing on plays it again from the start, and what asks for later frames is let go.
TEST(SeekableRun, AfterTheEndTheLastPictureStaysUntilAnEarlierFrameIsAskedFor)
{
    auto const body = [] {
        SetDisplayMode(13);
        for (std::uint8_t fill = 1; fill <= 5; ++fill) {
            CurrentDisplay().screen().fill(fill);
            CurrentDisplay().wait(100'000);
        }
    };
    VirtualPlayerOutput output;
    PlayerSettings settings;
    settings.stay_after_end = true;
    SeekableDisplay run(output, settings);
    std::vector<int> shown;
    output.on_present([&](Display const& display) { shown.push_back(display.screen()[0]); });
    std::vector<std::uint64_t> idle_frames;
    std::vector<PlayerCommand> const commands { { PlayerAction::StepBack }, { PlayerAction::TogglePause },
        { PlayerAction::SeekTime, 0, 0.25 }, { PlayerAction::Finale }, { PlayerAction::Start } };
    std::size_t next = 0;
    output.on_idle([&]() -> std::optional<PlayerCommand> {
        idle_frames.push_back(run.position().frame);
        if (next == commands.size())
            return std::nullopt;
        return commands[next++];
    });
    InstallDisplay(run);
    EXPECT_EQ(run.run(body), 0);
    static HeadlessDisplay idle;
    InstallDisplay(idle);

    EXPECT_EQ(idle_frames, (std::vector<std::uint64_t> { 5, 4, 5, 5, 5, 5 }));
    EXPECT_EQ(shown, (std::vector<int> { 0, 1, 2, 3, 4, 5, 5, /* step back */ 5, /* play */ 5, /* 0.25 s */ 3, 4, 5, 5,
                         /* start */ 1, 2, 3, 4, 5, 5 }));
    EXPECT_TRUE(output.finished());
}

// The CRT look is the faces' business: the run only keeps whether it is on (from the settings,
// toggled by the command, also while the end stays on view) and presents nothing more for it.
TEST(SeekableRun, TheCrtLookIsToggledWithoutChangingTheRun)
{
    auto const body = [] {
        SetDisplayMode(13);
        for (std::uint8_t fill = 1; fill <= 3; ++fill) {
            CurrentDisplay().screen().fill(fill);
            CurrentDisplay().wait(100'000);
        }
    };
    VirtualPlayerOutput output;
    PlayerSettings settings;
    settings.paused = true;
    settings.crt = true;
    settings.stay_after_end = true;
    SeekableDisplay run(output, settings);
    std::vector<int> shown;
    output.on_present([&](Display const& display) { shown.push_back(display.screen()[0]); });
    std::vector<std::pair<std::uint64_t, bool>> idle;
    std::vector<PlayerAction> const actions { PlayerAction::ToggleCrt, PlayerAction::TogglePause, PlayerAction::ToggleCrt };
    output.on_idle([&]() -> std::optional<PlayerCommand> {
        idle.emplace_back(run.position().frame, run.view().crt);
        if (idle.size() > actions.size())
            return std::nullopt;
        return PlayerCommand { actions[idle.size() - 1] };
    });
    InstallDisplay(run);
    EXPECT_EQ(run.run(body), 0);
    static HeadlessDisplay after;
    InstallDisplay(after);
    EXPECT_EQ(idle, (std::vector<std::pair<std::uint64_t, bool>> { { 0, true }, { 0, false }, { 3, false }, { 3, true } }));
    EXPECT_EQ(shown, (std::vector<int> { 0, 1, 2, 3, 3 }));
}

// The viewer's keys reach the player through the display's input, as every face feeds it: a key
// of its own, or the text that a key of another layout types; without viewer keys they are the
// program's.
TEST(SeekableRun, ViewerKeysComeThroughTheDisplaysInput)
{
    auto const body = [] {
        SetDisplayMode(13);
        for (int frame = 0; frame < 5; ++frame)
            CurrentDisplay().wait(100'000);
    };
    for (bool const viewer_keys : { true, false }) {
        VirtualPlayerOutput output;
        PlayerSettings settings;
        settings.paused = true;
        settings.viewer_keys = viewer_keys;
        SeekableDisplay run(output, settings);
        std::vector<std::uint64_t> frames;
        output.on_idle([&]() -> std::optional<PlayerCommand> {
            frames.push_back(run.position().frame);
            auto& input = run.input();
            switch (frames.size()) {
            case 1:
                input.feed({ InputEvent::Type::KeyDown, Key::Right });
                break;
            case 2:
                // "+" typed by the key right of P, as on a German keyboard.
                input.feed({ InputEvent::Type::KeyDown, Key::RightBracket });
                input.feed({ InputEvent::Type::Text, Key::None, U'+' });
                break;
            default:
                return std::nullopt;
            }
            return PlayerCommand { PlayerAction::ToggleHelp };
        });
        InstallDisplay(run);
        run.run(body);
        static HeadlessDisplay idle;
        InstallDisplay(idle);
        if (viewer_keys) {
            EXPECT_EQ(frames, (std::vector<std::uint64_t> { 0, 1, 1 }));
            EXPECT_EQ(run.speed(), 2);
            EXPECT_FALSE(run.input().key_pressed()) << "a viewer's key reached the program";
        } else {
            EXPECT_EQ(frames, (std::vector<std::uint64_t> { 0, 0, 0 }));
            EXPECT_EQ(run.speed(), 1);
            EXPECT_EQ(run.input().read_key().key, Key::Right);
            EXPECT_EQ(run.input().read_key().character, U'+');
        }
    }
}

// Frame by frame through the whole run: a transition is named from its first frame while it
// plays, never during the script's own pauses after it (the fly-by's hold and passes, the
// finale's delays: waits of 100 ms or more, where no transition waits longer than 65 ms).
TEST_F(SeekableRunTest, TheViewNamesATransitionOnlyWhileItPlays)
{
    std::map<std::uint64_t, std::string> first_frames;
    for (auto const& marker : ScriptMarkers())
        if (marker.kind == MarkerKind::Transition)
            first_frames[marker.at.frame] = marker.label;
    ASSERT_GT(first_frames.size(), 30u);
    std::uint64_t const end_frame = Golden().size() - 1;
    std::vector<std::string> wrong;
    std::size_t pauses = 0;
    Play(Settings(true), [&](SeekableDisplay& on_view) -> std::optional<PlayerCommand> {
        std::uint64_t const frame = on_view.position().frame;
        std::string const transition(on_view.view().transition);
        auto const& golden = Golden()[frame];
        if (golden.kind == "wait" && golden.length_us >= 100'000) {
            ++pauses;
            if (!transition.empty())
                wrong.push_back("frame " + std::to_string(frame) + ", a pause, names " + transition);
        }
        if (auto const first = first_frames.find(frame); first != first_frames.end() && transition != first->second)
            wrong.push_back("frame " + std::to_string(frame) + " names '" + transition + "', not " + first->second);
        if (frame == end_frame)
            return std::nullopt;
        return PlayerCommand { PlayerAction::StepForward };
    });
    EXPECT_GT(pauses, 30u);
    for (std::size_t i = 0; i < std::min<std::size_t>(wrong.size(), 20); ++i)
        ADD_FAILURE() << wrong[i];
    EXPECT_EQ(wrong.size(), 0u);
}

TEST(PlayerTitle, NamesPhaseTransitionTimeAndFrame)
{
    EXPECT_EQ(PlayerTitle("kestova", { "wipe tour 2", "WipeColumnsOutward4", 61.4249, 2311, false, 1, false }),
        "kestova \xE2\x80\x94 wipe tour 2 \xC2\xB7 WipeColumnsOutward4 \xC2\xB7 61.42 s \xC2\xB7 frame 2311");
    EXPECT_EQ(PlayerTitle("kestova", { "", "", 0, 0, true, 0.25, false }),
        "kestova \xE2\x80\x94 0.00 s \xC2\xB7 frame 0 \xC2\xB7 paused \xC2\xB7 \xC3\x97" "0.25");
    EXPECT_EQ(PlayerTitle("kestova", { "finale", "", 1, 1, false, 1, true }), std::string("kestova \xE2\x80\x94 ") + std::string(PlayerHelpLine()));
}

// Without the bar the help shows in the title, and names no key that only the bar answers (G's
// field): every other key of the one-line help is there.
TEST(PlayerTitle, WithoutTheBarTheHelpNamesOnlyKeysThatWork)
{
    PlayerView view { .help = true, .bar = false };
    std::string const title = PlayerTitle("kestova", view);
    for (auto const& entry : PlayerHelp())
        if (!entry.brief.empty()) {
            EXPECT_EQ(title.find(entry.brief) != std::string::npos, !entry.bar) << entry.brief << " in " << title;
        }
    EXPECT_EQ(title.find("G go to"), std::string::npos) << title;
}

TEST(PlayerSpeed, StepsUpAndDownAndStopsAtTheEnds)
{
    EXPECT_EQ(FasterSpeed(1), 2);
    EXPECT_EQ(FasterSpeed(4), 4);
    EXPECT_EQ(SlowerSpeed(1), 0.5);
    EXPECT_EQ(SlowerSpeed(0.25), 0.25);
    EXPECT_EQ(FasterSpeed(1.5), 2); // a speed between the steps, from the command line
    EXPECT_EQ(SlowerSpeed(1.5), 1);
}

}
}
