/*
 * Carries out viewer commands through one table, in which each entry names an action, its handling
 * for held keys and at the held end, and a function that works on the run. An action's value is
 * its entry's index, checked at compile time, so Of() indexes without a search, and the lookups by
 * name and for repeats read the same entries. Most seeks take their target from the run's log,
 * which holds only what has been met so far, so some entries have a second way for a marker or an
 * end not known yet.
 */
#include "kestova/player/run/player_command.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "kestova/platform/host.h"
#include "kestova/player/run/player_command_p.h"
#include "kestova/player/run/seekable_display.h"

namespace kestova::player {

namespace {

using Run = SeekableDisplay;
using Command = PlayerCommand;

}

// In the order of PlayerAction (checked below), so that an action finds its entry by its value.
constexpr PlayerCommandEntry const PlayerCommandTable::kEntries[] = {
    { PlayerAction::TogglePause, "TogglePause", false, AtEnd::PlaysAgain,
        [](Run& run, Command const&) { run.m_pace.set_paused(!run.m_pace.paused()); } },
    { PlayerAction::StepForward, "StepForward", true, AtEnd::LetGo,
        [](Run& run, Command const&) {
            run.m_pace.set_paused(true);
            run.seek(SeekTarget::Frame(run.m_log.position().frame + 1));
        } },
    { PlayerAction::StepBack, "StepBack", true, AtEnd::AsAnywhere,
        [](Run& run, Command const&) {
            std::uint64_t const frame = run.m_log.position().frame;
            run.m_pace.set_paused(true);
            // The frame number is unsigned, so 0 - 1 would wrap to a huge frame; on frame 0 the
            // command only pauses.
            if (frame > 0)
                run.seek(SeekTarget::Frame(frame - 1));
        } },
    { PlayerAction::NextMarker, "NextMarker", true, AtEnd::LetGo,
        [](Run& run, Command const&) {
            auto const& markers = run.m_log.markers();
            std::uint64_t const frame = run.m_log.position().frame;
            // Strictly later, so a marker at the frame on view does not hold the viewer in place.
            // Markers are in run order, so the first match is the nearest.
            auto const next = std::find_if(markers.begin(), markers.end(), [&](PlayedMarker const& m) { return m.at.frame > frame; });
            // With no later marker in the log, one may still come as long as the end is unknown,
            // so the seek asks for a marker without naming it. Once the end is known there is none
            // to find, and nothing happens.
            if (next != markers.end())
                run.seek(SeekTarget::Frame(next->at.frame));
            else if (!run.m_log.end_frame())
                run.seek({ SeekTarget::Kind::Marker, 0, 0, std::nullopt });
        } },
    { PlayerAction::PreviousMarker, "PreviousMarker", true, AtEnd::AsAnywhere,
        [](Run& run, Command const&) {
            // The loop runs on to the last marker before the frame on view: with markers at 100
            // and 250, frame 250 goes to 100, and frame 100 to 0. The strict comparison lets
            // repeated presses keep moving back.
            std::uint64_t to = 0;
            for (auto const& m : run.m_log.markers())
                if (m.at.frame < run.m_log.position().frame)
                    to = m.at.frame;
            run.seek(SeekTarget::Frame(to));
        } },
    { PlayerAction::Forward, "Forward", true, AtEnd::LetGo,
        [](Run& run, Command const&) { run.seek(SeekTarget::Time(run.us_on_view(run.m_output.now()) + WholeMicroseconds(kSkipSeconds))); } },
    { PlayerAction::Back, "Back", true, AtEnd::AsAnywhere,
        [](Run& run, Command const&) {
            std::uint64_t const on_view_us = run.us_on_view(run.m_output.now());
            std::uint64_t const skip_us = WholeMicroseconds(kSkipSeconds);
            // Both times are unsigned, so the subtraction is made only when it stays above zero:
            // at 4 s, going 10 s back lands on the start.
            run.seek(SeekTarget::Time(on_view_us > skip_us ? on_view_us - skip_us : 0));
        } },
    { PlayerAction::Start, "Start", true, AtEnd::PlaysIfHeld, [](Run& run, Command const&) { run.seek(SeekTarget::Frame(0)); } },
    { PlayerAction::Finale, "Finale", true, AtEnd::AsAnywhere,
        [](Run& run, Command const&) {
            auto const& name = run.m_settings.end_marker;
            auto const& markers = run.m_log.markers();
            // The first marker of that name, the same one that the reference with count 1 below
            // asks for when the log does not hold it yet.
            auto const known = std::find_if(markers.begin(), markers.end(), [&](PlayedMarker const& m) { return m.name == name; });
            // Without an end marker the target is the run's end, or the largest frame number while
            // the end is unknown.
            if (name.empty())
                run.seek(SeekTarget::Frame(run.m_log.end_frame().value_or(UINT64_MAX)));
            else if (known != markers.end())
                run.seek(SeekTarget::Frame(known->at.frame));
            else
                run.seek({ SeekTarget::Kind::Marker, 0, 0, MarkerReference { name, 1 } });
        } },
    { PlayerAction::Faster, "Faster", true, AtEnd::AsAnywhere, [](Run& run, Command const&) { ChangeSpeed(run, true); } },
    { PlayerAction::Slower, "Slower", true, AtEnd::AsAnywhere, [](Run& run, Command const&) { ChangeSpeed(run, false); } },
    { PlayerAction::ToggleHelp, "ToggleHelp", false, AtEnd::AsAnywhere, [](Run& run, Command const&) { run.m_view.toggle_help(); } },
    { PlayerAction::SeekFrame, "SeekFrame", true, AtEnd::AsAnywhere,
        [](Run& run, Command const& command) { run.seek(SeekTarget::Frame(command.frame)); } },
    { PlayerAction::SeekTime, "SeekTime", true, AtEnd::AsAnywhere,
        [](Run& run, Command const& command) { run.seek(SeekTarget::Time(WholeMicroseconds(command.seconds))); } },
    // A viewer closes a face, not the run: no face sends it by name.
    { PlayerAction::Quit, "", true, AtEnd::AsAnywhere,
        [](Run& run, Command const&) {
            // Set before the call, so that it already holds for anything that runs while the
            // program ends.
            run.m_quit = true;
            EndProgramWithStatus(0);
        } },
    { PlayerAction::ToggleCrt, "ToggleCrt", false, AtEnd::AsAnywhere, [](Run& run, Command const&) { run.m_view.toggle_crt(); } },
    { PlayerAction::ToggleLoop, "ToggleLoop", false, AtEnd::AsAnywhere, [](Run& run, Command const&) { run.toggle_loop(); } },
    { PlayerAction::SavePicture, "SavePicture", false, AtEnd::AsAnywhere, [](Run& run, Command const&) { run.save_picture(); } },
    { PlayerAction::SaveClip, "SaveClip", false, AtEnd::AsAnywhere, [](Run& run, Command const&) { run.start_gathering(); } },
    { PlayerAction::SeekMarker, "SeekMarker", true, AtEnd::AsAnywhere,
        [](Run& run, Command const& command) { run.seek_marker(command.marker); } },
    { PlayerAction::ToggleInspector, "ToggleInspector", false, AtEnd::AsAnywhere,
        [](Run& run, Command const&) {
            run.m_study.toggle_inspector();
            // After the toggle, so that keep_history() works from the new state; the next two
            // entries keep this order too.
            run.keep_history();
        } },
    { PlayerAction::ToggleColorGrid, "ToggleColorGrid", false, AtEnd::AsAnywhere,
        [](Run& run, Command const&) {
            run.m_study.toggle_color_grid();
            run.keep_history();
        } },
    { PlayerAction::ToggleChanges, "ToggleChanges", false, AtEnd::AsAnywhere,
        [](Run& run, Command const&) {
            run.m_study.toggle_changes();
            run.keep_history();
        } },
    { PlayerAction::HighlightIndex, "HighlightIndex", true, AtEnd::AsAnywhere,
        [](Run& run, Command const& command) { run.m_study.highlight(command.frame); } },
};

namespace {

// Checks the order entry by entry, then the count against the last action: HighlightIndex is 23,
// so 24 entries are needed. Appending an action and its entry means naming the new last action
// here, or the build stops.
constexpr bool EntriesInOrder()
{
    for (std::size_t i = 0; i < std::size(PlayerCommandTable::kEntries); ++i)
        if (PlayerCommandTable::kEntries[i].action != static_cast<PlayerAction>(i))
            return false;
    return std::size(PlayerCommandTable::kEntries) == static_cast<std::size_t>(PlayerAction::HighlightIndex) + 1;
}
static_assert(EntriesInOrder(), "one entry for each PlayerAction, in its order");

}

// A negative value becomes a huge index in the cast, so the one comparison covers both ends of the
// table.
PlayerCommandEntry const* PlayerCommandTable::Of(PlayerAction action)
{
    auto const index = static_cast<std::size_t>(action);
    return index < std::size(kEntries) ? &kEntries[index] : nullptr;
}

// Compares the whole name, case included. Entries without a name are skipped, so an empty name
// finds no action.
std::optional<PlayerAction> PlayerActionNamed(std::string_view name)
{
    for (auto const& entry : PlayerCommandTable::kEntries)
        if (!entry.name.empty() && name == entry.name)
            return entry.action;
    return std::nullopt;
}

// The view refers to the table's own text, so it stays valid after the call. A value outside the
// enumeration gives an empty name, as an action without one does.
std::string_view PlayerActionName(PlayerAction action)
{
    auto const* entry = PlayerCommandTable::Of(action);
    return entry ? entry->name : std::string_view {};
}

bool PlayerCommandRepeats(PlayerAction action)
{
    auto const* entry = PlayerCommandTable::Of(action);
    return entry && entry->repeats;
}

// At either end the key says so, rather than nothing.
void PlayerCommandTable::ChangeSpeed(SeekableDisplay& run, bool faster)
{
    double const was = run.m_pace.speed();
    double const speed = faster ? FasterSpeed(was) : SlowerSpeed(was);
    // Exact equality is enough, because FasterSpeed and SlowerSpeed return their argument itself
    // when no step lies beyond it. At 4, Faster gives 4 again and the notice appears; at 2 it
    // gives 4 and nothing is said.
    if (speed == was) {
        char text[64];
        std::snprintf(text, sizeof text, "\xC3\x97%g is the %s speed", was, faster ? "fastest" : "slowest"); // U+00D7
        run.notify(text);
    }
    run.m_pace.set_speed(speed);
}

}
