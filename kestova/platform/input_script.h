// Scripted input: timed events for the headless display, given in code or read from a text
// file (showcase-record --input FILE, the examples' --input FILE).
//
// The text form has one event a line; blank lines and text after '#' are ignored:
//
//     TIME down KEY [CHAR]        a key goes down; CHAR is what it types (default: the key's
//                                 character on a US layout, shifted while a Shift key is held)
//     TIME up KEY                 the key goes up
//     TIME press KEY [CHAR]       down and up at once
//     TIME move X Y               the mouse moves to picture pixel (X, Y)
//     TIME mousedown BUTTON X Y   BUTTON (left, middle, right) goes down at (X, Y)
//     TIME mouseup BUTTON X Y
//     TIME click BUTTON X Y       down and up at once
//     TIME quit                   the user asks the program to end
//
// TIME is in seconds of the display's clock from the start ("1.25"), or "+S" for S seconds
// after the event of the line before. KEY is a name of platform/keys.h ("a", "left", "f1",
// "lshift", "space" ...). CHAR is one printable character or U+XXXX.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestova/platform/input_event.h"

namespace kestova::platform {

struct ScriptedEvent {
    std::uint64_t at_us = 0; // on the display's clock
    InputEvent event;
    // For a key down: take the character from the key and the Shift keys held at the time.
    bool derive_character = false;
};

using InputScript = std::vector<ScriptedEvent>;

// Events in time order. Nothing and a one-line `error` ("line 3: unknown key 'lefty'") when
// the text is not a script.
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error);

// The same for a file; the error names the file.
std::optional<InputScript> LoadInputScript(std::string const& path, std::string& error);

// The script with a quit `after_us` past its last event, unless it has a quit already: a
// program that polls for input forever still ends once its script is done.
InputScript WithQuitAtEnd(InputScript script, std::uint64_t after_us);

}
