// The names a face sends commands by (a page's buttons and timeline): each names its action,
// and nothing else names one, the run's Quit above all.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "kestova/player/run/player_command.h"

namespace kestova::platform {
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
    for (auto const& c : cases)
        EXPECT_EQ(PlayerActionNamed(c.name), c.action) << '"' << c.name << '"';
}

}
}
