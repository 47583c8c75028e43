// The player's bar without a face: when it shows and fades on a fake clock, what it says of a
// view, the go-to field's text, and what the pointer's gestures ask of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kestova/player/panels/bar_model.h"
#include "kestova/player/panels/bar_picture.h"
#include "kestova/player/panels/go_to_field.h"
#include "kestova/player/run/player_controls.h"
#include "kestova/player/panels/player_help.h"
#include "kestova/player/panels/pointer_gestures.h"

namespace kestova::player {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Turns milliseconds into a point on the fake clock. The tests hand such times to the code under
// test, so no test has to sleep.
constexpr Clock::time_point At(std::chrono::milliseconds ms) { return Clock::time_point {} + ms; }

TEST(BarVisibility, ShowsOnActivityFadesAfterTwoSecondsOfPlayAndStaysWhileHeld)
{
    BarVisibility bar;
    EXPECT_EQ(bar.opacity(At(0ms), true), 0) << "nothing showed it yet";
    bar.show(At(1000ms));
    struct Case {
        std::chrono::milliseconds now;
        bool held;
        double opacity;
    };
    // The rows run in order on one bar, and each depends on those before it. Shown at 1000, the
    // bar stays full until 3000 and fades over 500 ms, so 3250 gives 0.5. Being held brings a
    // faded bar back and restarts the two seconds: last held at 60000, it starts to fade at 62000
    // and is half gone at 62250.
    Case const cases[] = {
        { 1000ms, false, 1 }, { 2999ms, false, 1 }, { 3250ms, false, 0.5 }, { 3500ms, false, 0 }, { 9000ms, false, 0 },
        // Paused: on view again and for as long as it is held.
        { 9000ms, true, 1 }, { 60000ms, true, 1 },
        // Playing again: two more seconds, then the fade.
        { 60001ms, false, 1 }, { 61999ms, false, 1 }, { 62250ms, false, 0.5 }, { 62600ms, false, 0 },
    };
    for (auto const& c : cases)
        EXPECT_NEAR(bar.opacity(At(c.now), c.held), c.opacity, 0.01) << c.now.count() << " ms" << (c.held ? ", held" : "");
    // Once faded out the bar has nothing left to redraw, so an idle face can rest.
    EXPECT_FALSE(bar.changing(At(62600ms), false));
    bar.show(At(70000ms));
    EXPECT_TRUE(bar.changing(At(72100ms), false)) << "fading: the face has to redraw";
    // A held bar stays at full opacity even at a time that would fall within the fade, so it needs
    // no redraw.
    EXPECT_FALSE(bar.changing(At(72100ms), true));
}

TEST(GoTo, ParsesTimesAndFrames)
{
    // The defaults matter: a row that leaves out seconds or frame demands that the command carry 0
    // there.
    struct Case {
        char const* text;
        std::optional<PlayerAction> action;
        double seconds = 0;
        std::uint64_t frame = 0;
    };
    // Only the form is judged here, since no run is given: a name passes whether or not such a
    // marker exists. An f starts a frame only when digits follow, so Finale stays a marker, and
    // words such as s and inf are markers, not numbers. Text that starts like a number but does
    // not parse as one, such as 1.2.3 or 61.4ss, is refused and not taken for a name. So are a
    // frame number too large for 64 bits and a count of 0.
    Case const cases[] = {
        { "61.4", PlayerAction::SeekTime, 61.4 },
        { "61.4s", PlayerAction::SeekTime, 61.4 },
        { " 0.5S ", PlayerAction::SeekTime, 0.5 },
        { "0", PlayerAction::SeekTime, 0 },
        { "#2311", PlayerAction::SeekFrame, 0, 2311 },
        { "f2311", PlayerAction::SeekFrame, 0, 2311 },
        { "F0", PlayerAction::SeekFrame, 0, 0 },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "s", PlayerAction::SeekMarker },
        { "#", std::nullopt },
        { "#-1", std::nullopt },
        { "#12x", std::nullopt },
        { "#99999999999999999999999", std::nullopt },
        { "-3", std::nullopt },
        { "1.2.3", std::nullopt },
        { "inf", PlayerAction::SeekMarker },
        { "61.4ss", std::nullopt },
        { "WipeTour1", PlayerAction::SeekMarker },
        { "Finale", PlayerAction::SeekMarker },
        { " BoxGrow:2 ", PlayerAction::SeekMarker },
        { "BoxGrow:0", std::nullopt },
        { "wipetour1", PlayerAction::SeekMarker },
        { "wipe tour 1", PlayerAction::SeekMarker },
        { "+3", std::nullopt },
    };
    for (auto const& c : cases) {
        auto const command = ParseGoTo(c.text);
        // A refused text is compared as an empty optional, so one check covers both kinds of row
        // and command is read further down only when there is one.
        ASSERT_EQ(command ? std::optional(command->action) : std::nullopt, c.action) << '"' << c.text << '"';
        if (!command)
            continue;
        EXPECT_DOUBLE_EQ(command->seconds, c.seconds) << c.text;
        EXPECT_EQ(command->frame, c.frame) << c.text;
        if (c.action == PlayerAction::SeekMarker) {
            std::string_view typed = c.text; // as typed, without the spaces around it
            // Works only for text that is not all blanks, which holds for the marker rows. In \"
            // BoxGrow:2 \" one space goes from the front, then the first 9 characters are kept.
            typed.remove_prefix(typed.find_first_not_of(' '));
            EXPECT_EQ(command->marker, typed.substr(0, typed.find_last_not_of(' ') + 1));
        }
    }
}

TEST(GoTo, TheFieldEditsKeepsItsTextOnAMistakeAndClosesOnSuccess)
{
    GoToField field;
    field.type(U'5');
    EXPECT_EQ(field.text(), "") << "a closed field takes nothing";
    field.open();
    // The accented letter and the backspace character are both dropped. Typing a backspace does
    // not delete: that is the job of erase(), or the x would be missing from the text below.
    for (char32_t const c : { U'#', U'2', U'x', U'\u00E9', U'\b' })
        field.type(c);
    EXPECT_EQ(field.text(), "#2x") << "printable ASCII only";
    EXPECT_FALSE(field.enter());
    EXPECT_TRUE(field.is_open());
    EXPECT_NE(field.message().find("#2x"), std::string::npos) << field.message();
    // Erasing the x leaves #2 and also clears the message, which spoke of the text as it was.
    field.erase();
    EXPECT_EQ(field.message(), "");
    auto const command = field.enter();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->action, PlayerAction::SeekFrame);
    EXPECT_EQ(command->frame, 2u);
    EXPECT_FALSE(field.is_open());
    // The field can be opened again after a success. Characters beyond the limit are dropped, and
    // the text stays at the limit's length.
    field.open();
    for (std::size_t i = 0; i < GoToField::kMaxLength + 5; ++i)
        field.type(U'1');
    EXPECT_EQ(field.text().size(), GoToField::kMaxLength);
}

// A small run shared by the tests below: two phases with a transition between them. Each marker
// has a name and a label, which for the phases differ in case, and its position gives the frame
// and the time in microseconds.
std::vector<PlayedMarker> Markers()
{
    auto at = [](std::uint64_t frame, std::uint64_t us) { return RunPosition { frame, us, 0 }; };
    return {
        { MarkerKind::Phase, "Opening", "opening", at(0, 0) },
        { MarkerKind::Transition, "BoxGrow", "BoxGrow", at(10, 2'000'000) },
        { MarkerKind::Phase, "Finale", "finale", at(40, 6'000'000) },
    };
}

// A marker goes in any case, by name or label. What the run lacks is refused, the field left
// open saying why: a marker it does not have, or has fewer times, and a time or frame past its end.
TEST(GoTo, TheRunsMarkersInAnyCaseGoAndWhatTheRunLacksIsRefusedSayingWhy)
{
    auto const markers = Markers();
    PlayerView run;
    run.markers = markers;
    // Fifty frames are numbered 0 to 49, so #50 is the first one refused.
    run.total_frames = 50;
    run.total_seconds = 8;
    // The forms cover the name, the label, capitals, an explicit first occurrence and spaces
    // around the text.
    for (char const* text : { "Finale", "finale", "FINALE", "boxgrow:1", " opening " }) {
        GoToField field;
        field.open();
        for (char const* p = text; *p; ++p)
            field.type(static_cast<char32_t>(*p));
        // Given the run, enter() checks the target against it on top of the form; without it, only
        // the form counts.
        auto const command = field.enter(run);
        ASSERT_TRUE(command) << text << ": " << field.message();
        EXPECT_EQ(command->action, PlayerAction::SeekMarker);
    }
    struct Case {
        char const* text;
        char const* message;
    };
    // Two kinds of refusal. BoxGrow:0 and -3 already fail on their form, and the message explains
    // the form. The others are well formed but ask for something this run lacks: fin shows that
    // the start of a name is not enough, and BoxGrow:2 that a count above the number of
    // occurrences is refused. Messages quote the text without the spaces around it.
    Case const cases[] = {
        { "Nope", "Nope: no marker of that name in the run" },
        { "fin", "fin: no marker of that name in the run" },
        { " BoxGrow:2 ", "BoxGrow:2: the marker comes once only" },
        { "Finale:2", "Finale:2: the marker comes once only" },
        { "BoxGrow:0", "BoxGrow:0: a marker is NAME or NAME:N, N counting from 1" },
        { "#50", "#50: past the end of the run (frames 0 to 49)" },
        { "8.5", "8.5: past the end of the run (8.000 s)" },
        { "-3", "-3: not a time, frame or marker: 61.4 (seconds), #2311 (a frame) or a marker (WipeTour1, BoxGrow:2)" },
    };
    for (auto const& c : cases) {
        GoToField field;
        field.open();
        for (char const* p = c.text; *p; ++p)
            field.type(static_cast<char32_t>(*p));
        EXPECT_FALSE(field.enter(run)) << c.text;
        EXPECT_TRUE(field.is_open());
        EXPECT_EQ(field.message(), c.message);
    }
}

TEST(BarModel, PhasesRunFromMarkerToMarkerAndTheLineNamesWhatIsOnView)
{
    auto const markers = Markers();
    PlayerView view { .phase = "opening", .transition = "BoxGrow", .seconds = 3.5, .frame = 12, .paused = true, .speed = 0.5 };
    view.markers = markers;
    view.total_seconds = 8;
    view.total_frames = 50;
    auto const model = MakeBarModel(view, GoToField {}, {}, 1);
    // Three markers make two phases, because the transition becomes a tick on the timeline
    // instead. The opening ends where Finale begins, at 6 s.
    ASSERT_EQ(model.phases.size(), 2u);
    EXPECT_EQ(model.phases[0].label, "opening");
    EXPECT_EQ(model.phases[0].end_seconds, 6);
    EXPECT_EQ(model.phases[1].end_seconds, 8) << "the last phase runs to the end";
    EXPECT_EQ(model.transition_seconds, std::vector<double> { 2 });
    // The last frame is shown as 49, one less than the total of 50. The literal is split before
    // 0.5 because a \\x escape takes in as many hex digits as follow, and would swallow the 0.
    EXPECT_EQ(model.status, "paused \xC2\xB7 3.50 / 8.00 s \xC2\xB7 frame 12 / 49 \xC2\xB7 \xC3\x97" "0.5");
    EXPECT_EQ(model.marker, "opening \xC2\xB7 BoxGrow");

    // Before the run's end is known, the timeline reaches as far as is known.
    view.total_seconds = 0;
    // A total of 0 stands for an end not known yet. The timeline then reaches the later of the
    // last marker, at 6 s, and the present position: at 3.5 s it is 6 long, at 7 s it is 7.
    view.total_frames = 0;
    EXPECT_EQ(MakeBarModel(view, GoToField {}, {}, 1).timeline_seconds, 6);
    view.seconds = 7;
    EXPECT_EQ(MakeBarModel(view, GoToField {}, {}, 1).timeline_seconds, 7);
}

// The changed pixels are counted with their thousands marked, and say why they changed.
TEST(BarModel, TheChangedPixelsSayHowManyAndWhy)
{
    struct Case {
        std::uint32_t by_index, by_table;
        char const* text;
    };
    // One pixel takes the singular, and no change at all names no cause. With both causes the
    // counts are added: 63,000 and 1,000 give 64,000.
    Case const cases[] = {
        { 0, 0, "0 pixels changed" },
        { 1, 0, "1 pixel changed (index)" },
        { 0, 9729, "9,729 pixels changed (colour table)" },
        { 63'000, 1'000, "64,000 pixels changed (index and colour table)" },
        { 204, 0, "204 pixels changed (index)" },
    };
    for (auto const& c : cases) {
        PlayerView view;
        view.changes = true;
        // The two causes are counted apart, so the total is their sum and no pixel is in both.
        view.changed_pixels = c.by_index + c.by_table;
        view.changed_by_index = c.by_index;
        view.changed_by_table = c.by_table;
        EXPECT_EQ(ChangedPixelsText(view), c.text);
        // The status line must end with the very same text, set off by a space.
        EXPECT_TRUE(MakeBarModel(view, GoToField {}, {}, 1).status.ends_with(std::string(" ") + c.text));
    }
}

// The line under the timeline fits the bar at any width, nothing cut at its edge: the long forms
// where there is room, shorter ones where not (a fullscreen 1920 x 1200 with the changes on).
TEST(BarModel, TheStatusLineShortensToFitAnyWidth)
{
    // A long phase name, a long transition name and the changed pixels together give a line that
    // has to shrink at many widths.
    PlayerView view { .phase = "wipe tour 1", .transition = "WipeRowsInward1", .seconds = 61.42, .frame = 2311, .paused = true, .speed = 1 };
    view.total_seconds = 104.19;
    view.total_frames = 4467;
    view.changes = true;
    view.changed_pixels = view.changed_by_table = 9729;
    auto const model = MakeBarModel(view, GoToField {}, {}, 1);
    // Counts characters, not bytes: the continuation bytes of UTF-8 have 10 as their top bits and
    // are skipped, so the two-byte middle dot takes one column.
    auto glyphs = [](std::string const& text) { return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })); };
    // Width 0 is included: a bar with no room at all must get an empty line, not a cut one that
    // sticks out.
    for (std::size_t columns = 0; columns <= 200; ++columns) {
        auto const line = FitBarLine(model, columns);
        // A marker needs two columns of space between itself and the status; without a marker no
        // gap is counted.
        std::size_t const used = glyphs(line.status) + (line.marker.empty() ? 0 : 2 + glyphs(line.marker));
        EXPECT_LE(used, columns) << line.status << " | " << line.marker;
        // The marker comes whole, in its long or short form, or not at all.
        EXPECT_TRUE(line.marker.empty() || line.marker == model.marker || line.marker == model.marker_short) << line.marker;
        // The status may be cut only where even its short form does not fit.
        EXPECT_TRUE(line.status == model.status || line.status == model.status_short || columns < glyphs(model.status_short)) << line.status;
    }
    for (auto const& [width, height] : { std::pair { 1920, 1200 }, std::pair { 1280, 1024 }, std::pair { 960, 720 }, std::pair { 640, 400 } }) {
        auto const layout = LayOutBar(width, height, 0);
        // Whole columns in the text area at the layout's scale, rounded down, so a part of a
        // column is not promised to the text.
        auto const columns = static_cast<std::size_t>(layout.text.width / (kBarGlyphWidth * layout.scale));
        auto const line = FitBarLine(model, columns);
        EXPECT_LE(glyphs(line.status) + (line.marker.empty() ? 0 : 2 + glyphs(line.marker)), columns) << width;
        if (width == 1920) {
            EXPECT_FALSE(line.marker.empty()) << "room for what plays: " << columns << " columns";
        }
    }
    EXPECT_EQ(FitBarLine(model, 200).marker, "wipe tour 1 \xC2\xB7 WipeRowsInward1");
    // The short form keeps the position but leaves out the totals, and says changed without the
    // word pixels.
    EXPECT_EQ(model.status_short, "paused \xC2\xB7 61.42 s \xC2\xB7 frame 2311 \xC2\xB7 9,729 changed (colour table)");
}

TEST(BarModel, TheHelpListsEveryEntryOfTheOneTable)
{
    // The one-line help and the --help text come from the same table as the bar's list.
    for (auto const& entry : PlayerHelp()) {
        EXPECT_NE(PlayerKeysHelp().find(entry.keys), std::string_view::npos) << entry.keys;
        // An entry without a brief has no place in the one-line help; looking for its empty string
        // would succeed anywhere and prove nothing.
        if (!entry.brief.empty()) {
            EXPECT_NE(PlayerHelpLine().find(entry.brief), std::string_view::npos) << entry.brief;
        }
    }
    PlayerView view;
    view.help = true;
    auto const model = MakeBarModel(view, GoToField {}, {}, 1);
    auto const layout = LayOutBar(960, 720, model.panel_lines());
    // The panel needs at least one line's height for each entry of the help table, or the last
    // ones would not fit.
    EXPECT_GE(layout.panel.height, static_cast<int>(PlayerHelp().size()) * layout.line_height);
    // The overlay, which holds panel and bar, grows upward: its lower edge stays at the window's.
    EXPECT_EQ(layout.overlay.y + layout.overlay.height, 720);
}

TEST(BarLayout, WholeScalesAtTheWindowsSizesAndTheBarAtTheLowerEdge)
{
    struct Case {
        int width, height, scale;
    };
    // The smallest size still gets scale 1, since text is drawn at whole multiples of the font,
    // and larger windows step up to 2 and 3.
    for (auto const& c : { Case { 960, 720, 1 }, Case { 1280, 1024, 2 }, Case { 320, 200, 1 }, Case { 2560, 1440, 3 } }) {
        auto const layout = LayOutBar(c.width, c.height, 0);
        EXPECT_EQ(layout.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(layout.bar.y + layout.bar.height, c.height);
        EXPECT_EQ(layout.bar.width, c.width);
        EXPECT_TRUE(Contains(layout.bar, layout.timeline.x, layout.timeline.y));
        EXPECT_GE(layout.text.height, 16 * c.scale) << "a whole line of the font";
    }
}

// A picture of the bar: every pixel written, the help's text drawn in the panel, nothing above.
TEST(BarPicture, DrawsTheBarAndItsPanelAndLeavesTheRestClear)
{
    auto const markers = Markers();
    PlayerView view { .phase = "opening", .seconds = 1, .frame = 5, .paused = true, .help = true };
    view.markers = markers;
    view.total_seconds = 8;
    auto const model = MakeBarModel(view, GoToField {}, {}, 1);
    auto layout = LayOutBar(960, 720, model.panel_lines());
    // The buffer covers only the overlay, not the window. Its fill is a colour the drawing does
    // not use, so any of it left afterwards marks a pixel that was not written.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(layout.overlay.width * layout.overlay.height), 0x12345678);
    DrawBarPicture(model, layout, pixels);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x12345678u), 0);
    // Layout positions are in window coordinates, so the overlay's top has to come off before a
    // row is looked up in the buffer.
    auto const row = [&](int y) { return pixels.begin() + (y - layout.overlay.y) * layout.overlay.width; };
    // The panel's first line of text has lit glyph pixels; the bar's background is translucent.
    int const line_y = layout.panel.y + 6 + 8;
    EXPECT_TRUE(std::any_of(row(line_y), row(line_y + 1), [](std::uint32_t p) { return p == 0xFFFFD860; }));
    // The last pixel is the lower right corner of the bar. Its top byte is the alpha, which must
    // lie strictly between clear and opaque so that the picture shows through.
    EXPECT_LT(pixels.back() >> 24, 255u);
    EXPECT_GT(pixels.back() >> 24, 0u);
}

// Transitions start under a phase's label (the transition tour's): their ticks keep to the strip
// under it, and the label reads as it would with none, at both scales.
TEST(BarPicture, TicksStopShortOfThePhasesLabels)
{
    for (auto const& [width, height] : { std::pair { 960, 720 }, std::pair { 1280, 1024 } }) {
        auto const layout = LayOutBar(width, height, 0);
        BarModel model;
        // With as many seconds as the timeline has pixels, one second is one column, so the ticks
        // added below at second x land on column x.
        model.timeline_seconds = layout.timeline.width;
        model.phases = { { "fly-by yqj", 0, model.timeline_seconds } };
        // Draws the model as it stands at the call. It is captured by reference, so the second
        // call sees the ticks added in between.
        auto draw = [&] {
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(layout.overlay.width * layout.overlay.height));
            DrawBarPicture(model, layout, pixels);
            return pixels;
        };
        auto const without = draw();
        for (int x = 0; x < 200 * layout.scale; ++x) // a tick at every column of the label
            model.transition_seconds.push_back(x);
        auto const with = draw();
        auto at = [&](std::vector<std::uint32_t> const& pixels, int x, int y) {
            return pixels[static_cast<std::size_t>((y - layout.overlay.y) * layout.overlay.width + x)];
        };
        int label_pixels = 0, crossed = 0, ticked = 0;
        // Goes over the label's columns only, a little past its end, and splits each column at the
        // top of the tick strip.
        for (int x = layout.timeline.x; x < layout.timeline.x + TextWidth("fly-by yqj", layout.scale) + 2 * layout.scale; ++x) {
            for (int y = layout.timeline.y; y < layout.timeline.y + layout.timeline.height; ++y) {
                bool const ticks = y >= layout.ticks.y;
                if (!ticks) {
                    // Comparisons are added up as 0 or 1. Above the strip the two pictures must
                    // agree pixel for pixel; within it they must differ somewhere.
                    label_pixels += at(without, x, y) == 0xFFA0A8B0;
                    crossed += at(with, x, y) != at(without, x, y);
                } else {
                    ticked += at(with, x, y) != at(without, x, y);
                }
            }
        }
        // Without this check the test would also pass if no label were drawn, as there would be
        // nothing to cross.
        EXPECT_GT(label_pixels, 100) << width << ": the label is drawn";
        EXPECT_EQ(crossed, 0) << width << ": ticks crossed the label";
        EXPECT_GT(ticked, 0) << width << ": the ticks are drawn, under it";
        EXPECT_EQ(layout.ticks.y + layout.ticks.height, layout.timeline.y + layout.timeline.height);
    }
}

// A bar on view at 960 x 720 over a run of 100 seconds, so a fraction of the timeline times 100 is
// the time expected.
struct GestureFixture {
    BarGeometry geometry { LayOutBar(960, 720, 0), true, 100 };
    PointerGestures gestures;
    Clock::time_point now = At(10000ms);

    GestureOutcome send(PointerEvent::Type type, int x, int y, int wheel = 0)
    {
        // A full second passes before each event, so two presses sent this way do not make a
        // double click. Tests of double clicks call handle() themselves, with times counted from
        // now.
        now += 1000ms;
        return gestures.handle({ type, x, y, MouseButton::Left, wheel, now }, geometry);
    }
    int timeline_y() const { return geometry.layout.timeline.y + geometry.layout.timeline.height / 2; }
    int x_of(double fraction) const { return geometry.layout.timeline.x + static_cast<int>(fraction * geometry.layout.timeline.width); }
};

TEST(PointerGestures, AClickOnTheTimelineGoesThereAndADragScrubs)
{
    GestureFixture f;
    auto const press = f.send(PointerEvent::Type::Press, f.x_of(0.25), f.timeline_y());
    ASSERT_TRUE(press.command);
    EXPECT_EQ(press.command->action, PlayerAction::SeekTime);
    // Positions are cut to whole pixels, and one pixel of a timeline at most 960 wide is 0.1 s or
    // more, hence the tolerance.
    EXPECT_NEAR(press.command->seconds, 25, 0.2);
    EXPECT_TRUE(f.gestures.scrubbing());
    // Dragged off the bar and past the ends: still the timeline, clamped.
    auto const drag = f.send(PointerEvent::Type::Move, f.x_of(0.5), 10);
    ASSERT_TRUE(drag.command);
    // The press decides what a drag belongs to: with the pointer far above the bar, the movement
    // still seeks, and is marked as a scrub.
    EXPECT_TRUE(drag.scrub);
    EXPECT_NEAR(drag.command->seconds, 50, 0.2);
    EXPECT_EQ(f.send(PointerEvent::Type::Move, -50, 10).command->seconds, 0);
    EXPECT_EQ(f.send(PointerEvent::Type::Move, 5000, 10).command->seconds, 100);
    // The release asks for nothing, as the last movement already gave the position; it only ends
    // the scrub.
    EXPECT_FALSE(f.send(PointerEvent::Type::Release, 5000, 10).command);
    EXPECT_FALSE(f.gestures.scrubbing());
    EXPECT_FALSE(f.send(PointerEvent::Type::Move, f.x_of(0.5), f.timeline_y()).command) << "a move without the button held";
}

TEST(PointerGestures, WheelStepsClicksOnThePicturePauseADoubleClickIsFullscreen)
{
    GestureFixture f;
    // A wheel value of -1 steps forward and 1 steps back.
    EXPECT_EQ(f.send(PointerEvent::Type::Wheel, 400, 300, -1).command->action, PlayerAction::StepForward);
    EXPECT_EQ(f.send(PointerEvent::Type::Wheel, 400, 300, 1).command->action, PlayerAction::StepBack);

    auto const click = f.gestures.handle({ PointerEvent::Type::Press, 400, 300, MouseButton::Left, 0, f.now }, f.geometry);
    ASSERT_TRUE(click.command);
    EXPECT_EQ(click.command->action, PlayerAction::TogglePause);
    EXPECT_FALSE(click.fullscreen);
    f.gestures.handle({ PointerEvent::Type::Release, 400, 300, MouseButton::Left, 0, f.now + 50ms }, f.geometry);
    // Within the double-click time: fullscreen, and the pause given back.
    auto const second = f.gestures.handle({ PointerEvent::Type::Press, 401, 301, MouseButton::Left, 0, f.now + 150ms }, f.geometry);
    EXPECT_TRUE(second.fullscreen);
    // The first press has already toggled the pause, so the second toggles it again: the two
    // cancel out and the run goes on as it was before the double click. A slip of one pixel
    // between the presses is allowed.
    EXPECT_EQ(second.command->action, PlayerAction::TogglePause);
    // A third click soon after is a click of its own; so is one far from the first.
    auto const third = f.gestures.handle({ PointerEvent::Type::Press, 401, 301, MouseButton::Left, 0, f.now + 300ms }, f.geometry);
    // The second press used up the pair, so a press 150 ms after it starts a new one instead of
    // completing another.
    EXPECT_FALSE(third.fullscreen);
    auto const away = f.gestures.handle({ PointerEvent::Type::Press, 480, 301, MouseButton::Left, 0, f.now + 400ms }, f.geometry);
    EXPECT_FALSE(away.fullscreen);

    // On the bar's text, nothing; with the bar hidden, the same place is the picture.
    int const text_y = f.geometry.layout.text.y + 2;
    EXPECT_FALSE(f.send(PointerEvent::Type::Press, 400, text_y).command);
    // Only the flag changes, not the layout: a hidden bar must not catch clicks at the place where
    // it would be.
    f.geometry.shown = false;
    EXPECT_EQ(f.send(PointerEvent::Type::Press, 400, f.timeline_y()).command->action, PlayerAction::TogglePause);
}

// A face with a bar of its own (a page) says where each event is: the same rules follow.
TEST(PointerGestures, APageSaysWhereAndTheSameRulesFollow)
{
    using Kind = PointerPlace::Kind;
    PointerGestures gestures;
    Clock::time_point const t = At(10000ms);
    // The coordinates are the same for all events, so only the place handed in can decide the
    // outcome.
    auto send = [&](PointerEvent::Type type, PointerPlace place, Clock::time_point at, bool highlight = false, MouseButton button = MouseButton::Left) {
        return gestures.handle({ type, 200, 100, button, 0, at }, place, 100, highlight);
    };
    auto const press = send(PointerEvent::Type::Press, { Kind::Timeline, 0.25 }, t);
    ASSERT_TRUE(press.command);
    EXPECT_EQ(press.command->action, PlayerAction::SeekTime);
    EXPECT_DOUBLE_EQ(press.command->seconds, 25);
    // The fraction may run past 1 while dragging; 1.4 of 100 s is held to 100.
    auto const drag = send(PointerEvent::Type::Move, { Kind::Timeline, 1.4 }, t + 10ms);
    ASSERT_TRUE(drag.command && drag.scrub);
    EXPECT_DOUBLE_EQ(drag.command->seconds, 100) << "past the right end: the end";
    EXPECT_FALSE(send(PointerEvent::Type::Release, { Kind::Timeline, 0.5 }, t + 20ms).command);
    EXPECT_FALSE(send(PointerEvent::Type::Move, { Kind::Timeline, 0.5 }, t + 30ms).command);

    // With pixels lit a click puts them out, and is no half of a double click.
    auto const lit = send(PointerEvent::Type::Press, { Kind::Picture }, t + 1000ms, true);
    ASSERT_TRUE(lit.command);
    EXPECT_EQ(lit.command->action, PlayerAction::HighlightIndex);
    // Colour indices end at 255, so 256 names none of them.
    EXPECT_EQ(lit.command->frame, 256u);
    // Only 100 ms after the click that put the pixels out, this one still counts as a first click.
    // The next, 100 ms later again, completes the double click.
    auto const after = send(PointerEvent::Type::Press, { Kind::Picture }, t + 1100ms);
    EXPECT_EQ(after.command->action, PlayerAction::TogglePause);
    EXPECT_FALSE(after.fullscreen);
    EXPECT_TRUE(send(PointerEvent::Type::Press, { Kind::Picture }, t + 1200ms).fullscreen);
    // A press on the page's other controls, or with another button, is no click on the picture.
    send(PointerEvent::Type::Press, { Kind::Picture }, t + 2000ms);
    EXPECT_FALSE(send(PointerEvent::Type::Press, { Kind::Elsewhere }, t + 2100ms).command);
    // The two presses on the picture are 200 ms apart at the same spot; the press elsewhere
    // between them has to clear the memory of the first.
    EXPECT_FALSE(send(PointerEvent::Type::Press, { Kind::Picture }, t + 2200ms).fullscreen) << "the press between broke the double click";
    EXPECT_FALSE(send(PointerEvent::Type::Press, { Kind::Picture }, t + 3000ms, false, MouseButton::Right).command);
}

TEST(WheelNotches, AMousesNotchIsOneATouchpadsMovementsAddUp)
{
    struct Case {
        std::vector<double> deltas;
        WheelNotches::Unit unit;
        std::vector<int> notches;
    };
    using Unit = WheelNotches::Unit;
    // The sign turns over: a positive movement gives -1. Small pixel movements add up until they
    // make a notch: six of 15 come to 90 and give nothing, the seventh makes 105 and gives one. A
    // movement of 100 or of 120 is one notch, not more. Three lines or one page make a notch too,
    // while single lines after that wait for more.
    Case const cases[] = {
        { { 100, -100, 120 }, Unit::Pixels, { -1, 1, -1 } },
        { { 15, 15, 15, 15, 15, 15, 15 }, Unit::Pixels, { 0, 0, 0, 0, 0, 0, -1 } },
        { { -30, -30, -30, -30 }, Unit::Pixels, { 0, 0, 0, 1 } },
        // A big movement is its own notch, in its own direction, whatever was left over.
        { { -30, -30, 60, 30 }, Unit::Pixels, { 0, 0, -1, 0 } },
        { { 3, -1, -1 }, Unit::Lines, { -1, 0, 0 } },
        { { 1 }, Unit::Pages, { -1 } },
        { { 0 }, Unit::Pixels, { 0 } },
    };
    for (auto const& c : cases) {
        // What is left of small movements carries over from one call to the next, so each row
        // needs a counter of its own.
        WheelNotches wheel;
        std::vector<int> got;
        for (double const delta : c.deltas)
            got.push_back(wheel.add(delta, c.unit));
        EXPECT_EQ(got, c.notches) << testing::PrintToString(c.deltas);
    }
}

TEST(ScrubPacer, OneSeekOnItsWayTheNewestWaitingTheReleaseLands)
{
    ScrubPacer pacer;
    auto const seek = [](double seconds) { return PlayerCommand { PlayerAction::SeekTime, 0, seconds }; };
    Clock::time_point const t = At(10000ms);
    // With nothing on its way the first seek goes out at once. The next two are held back, the 3
    // replacing the 2, until landed() hands out the newest, which is then itself on its way.
    ASSERT_TRUE(pacer.offer(seek(1), t));
    EXPECT_FALSE(pacer.offer(seek(2), t + 10ms));
    EXPECT_FALSE(pacer.offer(seek(3), t + 20ms));
    auto const next = pacer.landed(t + 30ms);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->seconds, 3) << "the newest of those that waited";
    EXPECT_FALSE(pacer.landed(t + 40ms)) << "nothing waited";
    ASSERT_TRUE(pacer.offer(seek(4), t + 50ms)) << "the last landed: nothing on its way";
    // A picture that never comes is waited for no longer than the pacer's patience.
    EXPECT_FALSE(pacer.offer(seek(5), t + 60ms));
    // The patience counts from the seek last sent, the 4 at t + 50 ms. Once it has run out, the
    // new 6 goes out and the waiting 5 is dropped.
    EXPECT_EQ(pacer.offer(seek(6), t + 50ms + ScrubPacer::kPatience)->seconds, 6);
    EXPECT_FALSE(pacer.offer(seek(7), t + 60ms + ScrubPacer::kPatience));
    // The release hands out the waiting seek without waiting for the 6 to land, so the drag ends
    // where the pointer was let go. A second release has nothing left to give.
    EXPECT_EQ(pacer.release()->seconds, 7);
    EXPECT_FALSE(pacer.release());
    // Only 20 ms have passed since the 6 went out, well before its patience ends, so this offer
    // passes only because the release cleared what was on its way.
    EXPECT_TRUE(pacer.offer(seek(8), t + 70ms + ScrubPacer::kPatience)) << "after the release, a new drag starts afresh";
}

}
}
