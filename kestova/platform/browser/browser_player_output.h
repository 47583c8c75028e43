// The web page's side of a seekable run (player/run/seekable_display.h): the canvas, the
// page's clock, sleeps that let the page draw and answer, and the viewer's doings: the page's
// keys go to the run's input, as a window's do; its control bar and timeline hand in commands by
// an action's name (Module.kestovaCommand(name, value): a number, or a marker's name for
// SeekMarker), which go to the run as they are; "GoTo" with the text of the page's go-to field
// goes where the player's field would (player/panels/go_to_field.h), and the page hears back
// (Module.onKestovaGoTo) "" when it went, else why not, in one line. While the page is hidden
// the run is paused, and it goes on when the page is shown again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kestova/platform/browser/browser_page.h"
#include "kestova/platform/browser/crt_canvas.h"
#include "kestova/player/run/player_output.h"

namespace kestova::platform {

class SeekableDisplay;

class BrowserPlayerOutput final : public PlayerOutput {
public:
    BrowserPlayerOutput();

    // The run this output serves: it takes the page's keys and commands, and its frame numbers
    // and pause state are told to the page.
    void attach(SeekableDisplay& run) { m_run = &run; }

    Clock::time_point now() override { return PageClock::now(); }
    void present(Display const& display) override;
    void wait_until(Clock::time_point deadline, bool precise) override;
    std::optional<PlayerCommand> next_command() override;
    void show_title(std::string const& title) override;
    // The page has a help panel of its own: the title goes on naming the frame on view.
    bool shows_help() const override { return true; }
    void finish() override;

private:
    // Hands the page's events to the run; false when none came.
    bool take_events();
    void command(PlayerCommand const& command);
    // The text of the page's go-to field, entered.
    void go_to(std::string_view text);
    // Tells the page what its bar shows of the frame on view (page_view.h).
    // `only_if_changed`: not again when it says what it said last.
    void tell_view(bool only_if_changed = false);

    SeekableDisplay* m_run = nullptr;
    // Puts the display's picture on the canvas, with the CRT look when the run has it on.
    void put(Display const& display);

    CanvasPicture m_picture;
    CrtCanvas m_crt;
    bool m_put_crt = false; // whether the picture last put had the look
    // The study picture last put (changes on view, the lit index), for the frame it was put for.
    struct StudyShown {
        bool on = false;
        bool changes = false;
        int highlight = -1;
        std::uint64_t frame = 0;
        bool operator==(StudyShown const&) const = default;
    };
    StudyShown study_wanted() const;
    StudyShown m_put_study;
    // The picture pixel under the page's pointer, once it has been over the picture.
    std::optional<PicturePoint> m_pointer;
    std::string m_told; // the view last told
    PageSleeper m_sleeper;
    bool m_paused_while_hidden = false;
};

}
