#include "kestova/player/run/player_command.h"

#include <utility>

namespace kestova::platform {

namespace {

constexpr std::pair<std::string_view, PlayerAction> kActionNames[] = {
    { "TogglePause", PlayerAction::TogglePause }, { "StepForward", PlayerAction::StepForward },
    { "StepBack", PlayerAction::StepBack }, { "NextMarker", PlayerAction::NextMarker },
    { "PreviousMarker", PlayerAction::PreviousMarker }, { "Forward", PlayerAction::Forward },
    { "Back", PlayerAction::Back }, { "Start", PlayerAction::Start }, { "Finale", PlayerAction::Finale },
    { "Faster", PlayerAction::Faster }, { "Slower", PlayerAction::Slower }, { "ToggleHelp", PlayerAction::ToggleHelp },
    { "SeekFrame", PlayerAction::SeekFrame }, { "SeekTime", PlayerAction::SeekTime },
    { "ToggleCrt", PlayerAction::ToggleCrt },
    { "ToggleLoop", PlayerAction::ToggleLoop }, { "SavePicture", PlayerAction::SavePicture },
    { "SaveClip", PlayerAction::SaveClip }, { "SeekMarker", PlayerAction::SeekMarker },
    { "ToggleInspector", PlayerAction::ToggleInspector }, { "ToggleColorGrid", PlayerAction::ToggleColorGrid },
    { "ToggleChanges", PlayerAction::ToggleChanges }, { "HighlightIndex", PlayerAction::HighlightIndex },
};

}

std::optional<PlayerAction> PlayerActionNamed(std::string_view name)
{
    for (auto const& [known, action] : kActionNames)
        if (name == known)
            return action;
    return std::nullopt;
}

}
