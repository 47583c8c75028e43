// Going to a moment typed in: what the text means, and the small field of the bar it is typed
// into (a face opens it with a key, feeds it the characters typed, and sends its command).
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kestova/player/run/player_command.h"
#include "kestova/player/run/player_controls.h"

namespace kestova::player {

// The command that goes to the moment typed, read as everywhere else (player/
// run_moment.h): "61.4" (SeekTime), "#2311" (SeekFrame), "WipeTour1" or "BoxGrow:2" (SeekMarker,
// its text trimmed). Nothing for text that names no moment.
std::optional<PlayerCommand> ParseGoTo(std::string_view text);

class GoToField {
public:
    static constexpr std::size_t kMaxLength = 32;
    // What may be typed, as the field says while it is empty.
    static constexpr char kHint[] = "a time (61.4), a frame (#2311) or a marker (WipeTour1)";
    // What the open field says until something is typed or refused: the hint and its keys.
    static constexpr char kPrompt[] = "a time (61.4), a frame (#2311) or a marker (WipeTour1) \xC2\xB7 Enter goes \xC2\xB7 Escape closes";
    static_assert(std::string_view(kPrompt).starts_with(kHint));

    bool is_open() const { return m_open; }
    // Opens the field empty; closes it.
    void open();
    void close();

    // A character typed: printable ASCII is added (up to kMaxLength), anything else ignored.
    void type(char32_t character);
    void erase();
    // Enter: the command of the text, closing the field; or nothing, with the field left open
    // saying why (message()), in the words of ReadRunMoment: text that names no moment, or, where
    // the end of `run` is known, a time or frame past it or a marker it lacks.
    std::optional<PlayerCommand> enter(PlayerView const& run = {});

    std::string const& text() const { return m_text; }
    // Why the last Enter went nowhere; cleared by the next edit.
    std::string const& message() const { return m_message; }

private:
    bool m_open = false;
    std::string m_text;
    std::string m_message;
};

}
