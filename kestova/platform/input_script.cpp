/*
 * Turns the text form of an input script into timed events. LoadInputScript reads a file and hands
 * its text to ParseInputScript, which takes it line by line: it strips the comment, splits the
 * words, works out the time and lets LineEvents build the events of the verb. Errors gain their
 * context on the way out, since LineEvents names the problem, the parser adds the line and the
 * loader adds the path. The first error ends the parse and no partial script is returned.
 */
#include "kestova/platform/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "kestova/platform/bounded_read.h"

namespace kestova::platform {

namespace {

// Longer than any run: a time past it is a slip of the keyboard.
constexpr double kLatestSeconds = 1e7;
// Far more lines than anyone writes; a file past it (a device, say) is refused unread.
constexpr std::size_t kMaxScriptBytes = 16 << 20;

// The views point into `line`, so they last no longer than the text behind it. A carriage return
// counts as a blank, which lets files with CRLF line ends parse like the others.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        std::size_t const start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
            ++at;
        // False when the line ends in blanks: the inner loop then ran to the end without finding a
        // word.
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

std::optional<int> Integer(std::string_view word)
{
    int value = 0;
    auto const [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up, so "12px" is refused, as is a number too large for int. A
    // minus sign is accepted; InputState brings positions off the picture back to its edge.
    if (failure != std::errc {} || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// Decimal digits with an optional fraction ("2", "0.25", ".5"). Read as two integers: not every
// standard library this builds with parses floating point with from_chars.
std::optional<double> Seconds(std::string_view word)
{
    auto const point = word.find('.');
    auto const whole = word.substr(0, point);
    auto const fraction = point == std::string_view::npos ? std::string_view {} : word.substr(point + 1);
    auto digits_only = [](std::string_view part) { return part.find_first_not_of("0123456789") == std::string_view::npos; };
    // One side of the point may be empty but not both: "5." and ".5" pass, "." does not. A sign or
    // a second point fails the digit test. Nine whole digits stay exact in a double.
    if ((whole.empty() && fraction.empty()) || !digits_only(whole) || !digits_only(fraction) || whole.size() > 9)
        return std::nullopt;
    double value = 0;
    for (char const digit : whole)
        value = value * 10 + (digit - '0');
    double scale = 1;
    // Digits past the ninth are checked above but add nothing to the value. For "0.25" the loop
    // adds 2 * 0.1 and then 5 * 0.01.
    for (char const digit : fraction.substr(0, 9)) {
        scale /= 10;
        value += (digit - '0') * scale;
    }
    if (value > kLatestSeconds)
        return std::nullopt;
    return value;
}

// One printable ASCII character, or U+XXXX.
std::optional<char32_t> Character(std::string_view word)
{
    // A '#' does not get this far, because the parser cuts the line there; it has to be written
    // U+0023. A space is likewise U+0020.
    if (word.size() == 1 && word[0] > ' ' && word[0] < 127)
        return static_cast<char32_t>(word[0]);
    if (word.size() > 2 && (word.substr(0, 2) == "U+" || word.substr(0, 2) == "u+")) {
        std::uint32_t value = 0;
        auto const digits = word.substr(2);
        auto const [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // Zero is refused because a character of 0 means that the key types none. The upper bound
        // is the last Unicode code point.
        if (failure == std::errc {} && end == digits.data() + digits.size() && value > 0 && value <= 0x10FFFF)
            return static_cast<char32_t>(value);
    }
    return std::nullopt;
}

std::optional<MouseButton> Button(std::string_view word)
{
    if (word == "left")
        return MouseButton::Left;
    if (word == "middle")
        return MouseButton::Middle;
    if (word == "right")
        return MouseButton::Right;
    return std::nullopt;
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// The events of one line after its time, or nothing and `error`.
std::optional<std::vector<ScriptedEvent>> LineEvents(std::vector<std::string_view> const& words, std::string& error)
{
    // The caller has made sure of a time and a verb, so words[1] exists and the subtraction below
    // cannot wrap. Events leave here with time 0, and the caller fills in the real one.
    auto const verb = words[1];
    std::size_t const arguments = words.size() - 2;
    auto wrong_count = [&](char const* form) {
        error = std::string("'") + std::string(verb) + "' takes " + form;
        return std::nullopt;
    };
    using Type = InputEvent::Type;
    if (verb == "down" || verb == "up" || verb == "press") {
        bool const up = verb == "up";
        if (arguments < 1 || arguments > (up ? 1u : 2u))
            return wrong_count(up ? "a key" : "a key and at most one character");
        auto const key = KeyFromName(words[2]);
        if (!key || *key == Key::None) {
            error = "unknown key " + Quoted(words[2]);
            return std::nullopt;
        }
        ScriptedEvent down { 0, { Type::KeyDown, *key }, true };
        if (arguments == 2) {
            auto const character = Character(words[3]);
            if (!character) {
                error = "not one character: " + Quoted(words[3]);
                return std::nullopt;
            }
            // A character given in the script replaces the one from the key, so the display must
            // not derive it again at delivery.
            down.event.character = *character;
            down.derive_character = false;
        }
        ScriptedEvent const release { 0, { Type::KeyUp, *key }, false };
        if (up)
            return std::vector<ScriptedEvent> { release };
        if (verb == "down")
            return std::vector<ScriptedEvent> { down };
        // Both events get the same time. Their order in the vector is what puts the key down
        // before it goes up.
        return std::vector<ScriptedEvent> { down, release };
    }
    if (verb == "move") {
        if (arguments != 2)
            return wrong_count("X and Y");
        auto const x = Integer(words[2]), y = Integer(words[3]);
        if (!x || !y) {
            error = "not a position: " + Quoted(words[2]) + " " + Quoted(words[3]);
            return std::nullopt;
        }
        InputEvent move { Type::MouseMove };
        move.at = { *x, *y };
        return std::vector<ScriptedEvent> { { 0, move, false } };
    }
    if (verb == "mousedown" || verb == "mouseup" || verb == "click") {
        if (arguments != 3)
            return wrong_count("a button (left, middle, right), X and Y");
        auto const button = Button(words[2]);
        if (!button) {
            error = "unknown button " + Quoted(words[2]) + " (left, middle, right)";
            return std::nullopt;
        }
        auto const x = Integer(words[3]), y = Integer(words[4]);
        if (!x || !y) {
            error = "not a position: " + Quoted(words[3]) + " " + Quoted(words[4]);
            return std::nullopt;
        }
        InputEvent down { Type::ButtonDown };
        down.button = *button;
        down.at = { *x, *y };
        InputEvent release = down;
        release.type = Type::ButtonUp;
        if (verb == "mousedown")
            return std::vector<ScriptedEvent> { { 0, down, false } };
        if (verb == "mouseup")
            return std::vector<ScriptedEvent> { { 0, release, false } };
        return std::vector<ScriptedEvent> { { 0, down, false }, { 0, release, false } };
    }
    if (verb == "quit") {
        if (arguments != 0)
            return wrong_count("nothing");
        return std::vector<ScriptedEvent> { { 0, { Type::Quit }, false } };
    }
    error = "unknown event " + Quoted(verb) + " (down, up, press, move, mousedown, mouseup, click, quit)";
    return std::nullopt;
}

}

// An empty text, or one with nothing but blanks and comments, gives an empty script and not an
// error.
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error)
{
    InputScript script;
    double last_seconds = 0;
    std::size_t line_number = 0;
    while (!text.empty()) {
        // Counted before blank lines are skipped, so the number in an error is the line's place in
        // the file.
        ++line_number;
        auto const end = text.find('\n');
        auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        line = line.substr(0, line.find('#'));
        auto const words = Words(line);
        if (words.empty())
            continue;
        auto fail = [&](std::string const& what) {
            error = "line " + std::to_string(line_number) + ": " + what;
            return std::nullopt;
        };
        if (words.size() < 2)
            return fail("a time and an event, such as '0.5 press space'");
        bool const relative = words[0].front() == '+';
        auto const seconds = Seconds(relative ? words[0].substr(1) : words[0]);
        if (!seconds)
            return fail("not a time in seconds: " + Quoted(words[0]));
        // "+0.5" after a line at 1.25 gives 1.75; on the first event line it counts from 0.
        double const at = relative ? last_seconds + *seconds : *seconds;
        // Equal times are allowed and keep the order of the file. The display delivers from the
        // front and stops at the first event not yet due, so it depends on this order.
        if (at < last_seconds)
            return fail("time " + std::string(words[0]) + " is before the line above");
        // Seconds has checked the single number already; this catches relative times whose sum
        // passes the limit.
        if (at > kLatestSeconds)
            return fail("time " + std::string(words[0]) + " is too late");
        std::string what;
        auto events = LineEvents(words, what);
        if (!events)
            return fail(what);
        // Rounded to the nearest microsecond, since a decimal fraction may lie slightly below its
        // written value in a double. last_seconds keeps the unrounded time, so rounding does not
        // build up over relative lines.
        auto const at_us = static_cast<std::uint64_t>(std::llround(at * 1e6));
        for (auto& event : *events) {
            event.at_us = at_us;
            script.push_back(event);
        }
        last_seconds = at;
    }
    return script;
}

std::optional<InputScript> LoadInputScript(std::string const& path, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    switch (ReadBoundedFile(path, kMaxScriptBytes, bytes, &reason)) {
    case BoundedReadResult::Read:
        break;
    case BoundedReadResult::Unreadable:
        error = "cannot read input script '" + path + "': " + reason;
        return std::nullopt;
    case BoundedReadResult::TooLarge:
        error = "input script '" + path + "' is larger than any script";
        return std::nullopt;
    }
    std::string what;
    // The parsed events hold no views into the text, so `bytes` may go away when this returns.
    auto script = ParseInputScript(std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()), what);
    if (!script)
        error = "input script '" + path + "', " + what;
    return script;
}

InputScript WithQuitAtEnd(InputScript script, std::uint64_t after_us)
{
    // The whole script is searched, as a quit may stand before other events.
    bool const has_quit = std::any_of(script.begin(), script.end(), [](auto const& e) { return e.event.type == InputEvent::Type::Quit; });
    // The last event is the latest one because scripts are in time order. With it at 2000000 and
    // after_us at 500000, the quit comes at 2500000; an empty script quits at after_us.
    if (!has_quit)
        script.push_back({ (script.empty() ? 0 : script.back().at_us) + after_us, { InputEvent::Type::Quit }, false });
    return script;
}

}
