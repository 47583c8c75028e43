/*
 * Reads a typed destination and runs the input field it is typed into. ParseGoTo tries a frame,
 * then a marker, then a time, and the order settles texts that could start more than one of them.
 * GoToField collects the characters while open; enter parses them, checks the result against the
 * run's known length, and either closes with a command or stays open with a message.
 */
#include "kestova/platform/player/go_to_field.h"

#include <charconv>
#include <cstdio>

#include "kestova/platform/player/marker_reference.h"
#include "kestova/platform/seconds_text.h"

namespace kestova::platform {

std::optional<PlayerCommand> ParseGoTo(std::string_view text)
{
    auto const first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    // For " 61.4 " the first and last non-blank positions are 1 and 4, so 4 characters are kept.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.front() == '#' || text.front() == 'f' || text.front() == 'F') {
        auto const digits = text.substr(1);
        std::uint64_t frame = 0;
        auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
        // The digits must reach the end of the text: "F2311" is frame 2311, while "Finale" fails
        // here and goes on to the marker test.
        if (!digits.empty() && error == std::errc {} && end == digits.data() + digits.size())
            return PlayerCommand { PlayerAction::SeekFrame, frame };
    }
    // Marker names start with a capital ("Finale" is no frame).
    if (text.front() >= 'A' && text.front() <= 'Z' && ParseMarkerReference(text))
        return PlayerCommand { PlayerAction::SeekMarker, 0, 0, std::string(text) };
    // A frame prefix that led to neither a frame nor a marker ends here instead of being tried as
    // a time.
    if (text.front() == '#' || text.front() == 'f' || text.front() == 'F')
        return std::nullopt;
    if (text.back() == 's' || text.back() == 'S')
        text.remove_suffix(1);
    auto const seconds = ParseSeconds(std::string(text));
    if (!seconds)
        return std::nullopt;
    return PlayerCommand { PlayerAction::SeekTime, 0, *seconds };
}

void GoToField::open()
{
    m_open = true;
    m_text.clear();
    m_message.clear();
}

void GoToField::close()
{
    m_open = false;
    m_text.clear();
    m_message.clear();
}

void GoToField::type(char32_t character)
{
    // Just printable ASCII gets in, so each character is one byte, and erase can drop the last
    // byte without splitting a character.
    if (!m_open || character < U' ' || character > U'~' || m_text.size() >= kMaxLength)
        return;
    m_text += static_cast<char>(character);
    m_message.clear();
}

void GoToField::erase()
{
    if (!m_text.empty())
        m_text.pop_back();
    m_message.clear();
}

std::optional<PlayerCommand> GoToField::enter(PlayerView const& run)
{
    if (!m_open)
        return std::nullopt;
    auto const command = ParseGoTo(m_text);
    char past[96] = "";
    // A total of 0 means the length is unknown and skips the check. With 4467 frames, 4466 is the
    // last accepted; a time equal to the total is still accepted.
    if (command && command->action == PlayerAction::SeekFrame && run.total_frames > 0 && command->frame >= run.total_frames)
        std::snprintf(past, sizeof past, ": past the end of the run (frames 0 to %llu)", static_cast<unsigned long long>(run.total_frames - 1));
    else if (command && command->action == PlayerAction::SeekTime && run.total_seconds > 0 && command->seconds > run.total_seconds)
        std::snprintf(past, sizeof past, ": past the end of the run (%.2f s)", run.total_seconds);
    if (past[0]) {
        m_message = m_text + past;
        return std::nullopt;
    }
    // Closing wipes m_text, so the command has to be parsed before this.
    if (command)
        close();
    else if (m_text.empty())
        m_message = std::string("type ") + kHint;
    else if (auto const meant = MarkerMisspelt(m_text, run.markers); !meant.empty())
        m_message = m_text + ": " + meant;
    else
        m_message = "not understood: " + m_text;
    return command;
}

}
