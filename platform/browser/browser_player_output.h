// The web page's side of a seekable run (platform/player/seekable_display.h): the canvas, the page's
// clock, sleeps that let the page draw and answer, and the viewer's commands from the page's
// keys (the window's, platform/player/player_keys.h) and from its control bar (Module.kestovaCommand with an action's name). While the
// page is hidden the run is paused, and it goes on when the page is shown again.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/browser/browser_page.h"
#include "platform/player/player_output.h"

namespace kestova::platform {

class SeekableDisplay;

class BrowserPlayerOutput final : public PlayerOutput {
public:
    BrowserPlayerOutput();

    // The run this output serves, for the frame numbers it tells the page and its pause state.
    void attach(SeekableDisplay const& run) { m_run = &run; }

    Clock::time_point now() override { return PageClock::now(); }
    void present(Display const& display) override;
    void wait_until(Clock::time_point deadline, bool precise) override;
    std::optional<PlayerCommand> next_command() override;
    void show_title(std::string const& title) override;
    void finish() override;

    // Whether new data files have been put in place (the page's "Reload" command): the run is
    // to be played anew from its start, its markers found again.
    bool reload_requested() const { return m_reload; }
    void clear_reload() { m_reload = false; }
    // After the end of the run: sleeps until the viewer asks for a frame of it again, and
    // returns that command (a seek, a step back, the start, or a reload).
    PlayerCommand wait_after_end();

private:
    // Turns the page's events into commands; false when none waits.
    bool take_events();
    void command(PlayerCommand command) { m_commands.push_back(command); }
    // Tells the page the phase, transition, pause and speed of the frame on view.
    void tell_view() const;

    SeekableDisplay const* m_run = nullptr;
    CanvasPicture m_picture;
    PageSleeper m_sleeper;
    std::deque<PlayerCommand> m_commands;
    bool m_paused_while_hidden = false;
    bool m_reload = false;
};

}
