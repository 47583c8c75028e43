// The player's commands as the table has them: the names a face sends them by (a page's
// buttons and timeline), and what each does while the end stays on view.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/player/run/player_command.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/run/virtual_player_output.h"

namespace kestova::player {
namespace {

TEST(PlayerCommandNames, EachNameGivesItsActionAndNoOtherNameGivesOne)
{
    struct Case {
        std::string_view name;
        std::optional<PlayerAction> action;
    };
    Case const cases[] = {
        { "TogglePause", PlayerAction::TogglePause },
        { "StepForward", PlayerAction::StepForward },
        { "StepBack", PlayerAction::StepBack },
        { "NextMarker", PlayerAction::NextMarker },
        { "PreviousMarker", PlayerAction::PreviousMarker },
        { "Forward", PlayerAction::Forward },
        { "Back", PlayerAction::Back },
        { "Start", PlayerAction::Start },
        { "Finale", PlayerAction::Finale },
        { "Faster", PlayerAction::Faster },
        { "Slower", PlayerAction::Slower },
        { "ToggleHelp", PlayerAction::ToggleHelp },
        { "SeekFrame", PlayerAction::SeekFrame },
        { "SeekTime", PlayerAction::SeekTime },
        { "ToggleCrt", PlayerAction::ToggleCrt },
        { "ToggleLoop", PlayerAction::ToggleLoop },
        { "SavePicture", PlayerAction::SavePicture },
        { "SaveClip", PlayerAction::SaveClip },
        { "SeekMarker", PlayerAction::SeekMarker },
        { "ToggleInspector", PlayerAction::ToggleInspector },
        { "ToggleColorGrid", PlayerAction::ToggleColorGrid },
        { "ToggleChanges", PlayerAction::ToggleChanges },
        { "HighlightIndex", PlayerAction::HighlightIndex },
        // A viewer closes a face, not the run.
        { "Quit", std::nullopt },
        { "", std::nullopt },
        { "togglepause", std::nullopt },
        { "TogglePause ", std::nullopt },
        { "GoTo", std::nullopt },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(PlayerActionNamed(c.name), c.action) << '"' << c.name << '"';
        // and back: the name an action is sent by is the one it is read by
        if (c.action) {
            EXPECT_EQ(PlayerActionName(*c.action), c.name);
        }
    }
    EXPECT_EQ(PlayerActionName(PlayerAction::Quit), "");
}

// Five frames of a tenth of a second, filled 1 to 5; the end stays on view. One command is given
// there (and then none, which ends the run): an earlier frame plays the run again up to it,
// playing on plays it from the start, a later frame is let go.
TEST(PlayerCommandsAtTheEnd, EarlierFramesAndPlayingOnReplayLaterOnesAreLetGo)
{
    struct Case {
        char const* what;
        PlayerCommand command;
        std::vector<int> shown_after_end;
        std::uint64_t frame_after; // on view when the run next asks
        bool paused_after;
    };
    Case const cases[] = {
        { "play", { PlayerAction::TogglePause }, { 1, 2, 3, 4, 5, 5 }, 5, false },
        { "start", { PlayerAction::Start }, { 1, 2, 3, 4, 5, 5 }, 5, false },
        { "ten seconds back", { PlayerAction::Back }, { 1, 2, 3, 4, 5, 5 }, 5, false },
        { "a step back", { PlayerAction::StepBack }, { 5, /* the end, on quitting */ 5 }, 4, true },
        { "frame 2", { PlayerAction::SeekFrame, 2 }, { 3, 4, 5, 5 }, 5, false },
        { "a step on", { PlayerAction::StepForward }, {}, 5, false },
        { "ten seconds on", { PlayerAction::Forward }, {}, 5, false },
        { "the next marker", { PlayerAction::NextMarker }, {}, 5, false },
    };
    auto const body = [] {
        SetDisplayMode(13);
        for (std::uint8_t fill = 1; fill <= 5; ++fill) {
            CurrentDisplay().screen().fill(fill);
            CurrentDisplay().wait(100'000);
        }
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualPlayerOutput output;
        PlayerSettings settings;
        settings.stay_after_end = true;
        SeekableDisplay run(output, settings);
        std::vector<int> shown;
        output.on_present([&](Display const& display) { shown.push_back(display.screen()[0]); });
        int asked = 0;
        std::uint64_t frame_after = 0;
        bool paused_after = false;
        output.on_idle([&]() -> std::optional<PlayerCommand> {
            if (asked++ == 0)
                return c.command;
            frame_after = run.position().frame;
            paused_after = run.paused();
            return std::nullopt;
        });
        InstallDisplay(run);
        EXPECT_EQ(run.run(body), 0);
        static HeadlessDisplay idle;
        InstallDisplay(idle);

        ASSERT_GE(shown.size(), 7u);
        EXPECT_EQ(std::vector<int>(shown.begin() + 7, shown.end()), c.shown_after_end);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(frame_after, c.frame_after);
        EXPECT_EQ(paused_after, c.paused_after);
    }
}

}
}
