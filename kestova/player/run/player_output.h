// What a display supplies to a seekable run: a clock, showing the picture, waiting, the
// viewer's commands and a title. Everything else (pace, seeking, what a key does) is the run's.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <chrono>
#include <optional>
#include <string>

#include "kestova/platform/display.h"
#include "kestova/player/run/player_command.h"

namespace kestova::player {

class PlayerOutput {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~PlayerOutput() = default;

    virtual Clock::time_point now() = 0;
    // Shows the display's screen through its colour table.
    virtual void present(Display const& display) = 0;
    // Returns once `deadline` has passed (never before it when `precise`; within a few
    // milliseconds otherwise) or earlier, once the viewer has done something (a key, a button)
    // or a command of the output's waits. Keeps answering the desktop.
    virtual void wait_until(Clock::time_point deadline, bool precise) = 0;
    // A command of the output's own (one scheduled on a virtual clock). The viewer's keys come
    // through the display's input, a face's buttons through SeekableDisplay::command; a face
    // may hand over what came meanwhile here, and return none.
    virtual std::optional<PlayerCommand> next_command() = 0;
    virtual void show_title(std::string const& title) = 0;
    // Whether the output shows the help itself (a list in its bar): the title then goes on
    // naming what is on view while the help is open.
    virtual bool shows_help() const { return false; }
    // The program has ended; its last frame has been presented.
    virtual void finish() = 0;
};

}
