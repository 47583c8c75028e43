/*
 * Turns typed text into a seek command and keeps the small editing state around it. ParseGoTo and
 * the field's enter share CommandFor: the first passes an empty run and drops the error, the
 * second passes what the view knows of the run and shows the error as its message.
 */
#include "kestova/player/panels/go_to_field.h"

#include "kestova/player/moment/run_moment.h"

namespace kestova::player {

namespace {

std::optional<PlayerCommand> CommandFor(std::string_view text, KnownRun const& run, std::string& error)
{
    auto const moment = ReadRunMoment(text, run, error);
    if (!moment)
        return std::nullopt;
    switch (moment->kind) {
    case RunMoment::Kind::Frame:
        return PlayerCommand { PlayerAction::SeekFrame, moment->frame };
    case RunMoment::Kind::Seconds:
        return PlayerCommand { PlayerAction::SeekTime, 0, moment->seconds };
    case RunMoment::Kind::Marker:
        break;
    }
    // The marker goes out as its trimmed text: " BoxGrow:2 " has its first and last non-blanks at
    // 1 and 9, so 9 characters are kept.
    auto const first = text.find_first_not_of(' ');
    return PlayerCommand { PlayerAction::SeekMarker, 0, 0, std::string(text.substr(first, text.find_last_not_of(' ') - first + 1)) };
}

}

std::optional<PlayerCommand> ParseGoTo(std::string_view text)
{
    std::string ignored;
    return CommandFor(text, {}, ignored);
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
    // The range check comes first, so the cast to char below loses nothing.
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
    if (m_text.find_first_not_of(' ') == std::string::npos) {
        m_message = std::string("type ") + kHint;
        return std::nullopt;
    }
    // A run whose end is known has all its markers in the view.
    KnownRun known;
    known.frames = run.total_frames;
    known.seconds = run.total_seconds;
    known.markers = run.markers;
    // A total of 0 frames stands for an end not yet known.
    known.markers_known = run.total_frames > 0;
    std::string error;
    auto const command = CommandFor(m_text, known, error);
    // close() wipes the text, so it must follow the reading of it.
    if (command)
        close();
    else
        m_message = error;
    return command;
}

}
