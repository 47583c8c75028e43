// Going to a moment typed in: what the text means, and the small field of the bar it is typed
// into (a face opens it with a key, feeds it the characters typed, and sends its command).
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kestova/platform/player/player_command.h"
#include "kestova/platform/player/player_controls.h"

namespace kestova::platform {

// "61.4" or "61.4s": that run time (SeekTime); "#2311" or "f2311": that frame (SeekFrame);
// "WipeTour1" or "BoxGrow:2", a word from a capital: that marker (SeekMarker). Spaces around it
// are ignored, and letters may be capitals. Nothing for other text.
std::optional<PlayerCommand> ParseGoTo(std::string_view text);

class GoToField {
public:
    static constexpr std::size_t kMaxLength = 32;
    // What may be typed, as the field says while it is empty.
    static constexpr char kHint[] = "a time (61.4), a frame (#2311) or a marker (WipeTour1)";

    bool is_open() const { return m_open; }
    // Opens the field empty; closes it.
    void open();
    void close();

    // A character typed: printable ASCII is added (up to kMaxLength), anything else ignored.
    void type(char32_t character);
    void erase();
    // Enter: the command of the text, closing the field; or nothing, with the field left open
    // saying why (message()): a time or frame past the end of `run` (where known), or for a marker
    // of its markers spelt in another case, which it meant.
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
