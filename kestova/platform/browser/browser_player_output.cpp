#include "kestova/platform/browser/browser_player_output.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "kestova/platform/browser/browser_display.h"
#include "kestova/platform/browser/page_view.h"
#include "kestova/player/panels/go_to_field.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/study/study_views.h"

namespace kestova::platform {

namespace {

using namespace std::chrono_literals;

constexpr auto kHiddenSlice = 100ms;

// clang-format off
EM_JS(void, kestova_tell_view, (char const* json), {
    if (Module.onKestovaView)
        Module.onKestovaView(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, kestova_tell_title, (char const* title), {
    const text = UTF8ToString(title);
    if (typeof document !== 'undefined')
        document.title = text;
    if (Module.onKestovaTitle)
        Module.onKestovaTitle(text);
});
EM_JS(void, kestova_tell_go_to, (char const* message), {
    if (Module.onKestovaGoTo)
        Module.onKestovaGoTo(UTF8ToString(message));
});
// clang-format on

}

BrowserPlayerOutput::BrowserPlayerOutput() { ListenToPage(); }

BrowserPlayerOutput::StudyShown BrowserPlayerOutput::study_wanted() const
{
    if (!m_run)
        return {};
    auto const view = m_run->view();
    if (!StudyPictureOn(view))
        return {};
    return { true, view.changes, view.highlight, view.frame };
}

void BrowserPlayerOutput::put(Display const& display)
{
    m_put_crt = m_run && m_run->view().crt;
    m_put_study = study_wanted();
    if (m_put_study.on) {
        // The study picture shows the frame's own pixels, without the look.
        std::optional<FrameChanges> changes;
        if (m_put_study.changes)
            changes = m_run->changes_on_view();
        m_picture.put_study(display, changes ? changes->pixels.data() : nullptr, m_put_study.highlight);
    } else if (m_put_crt)
        m_crt.put(display);
    else
        m_picture.put(display);
}

void BrowserPlayerOutput::present(Display const& display)
{
    put(display);
    if (!m_run)
        return;
    TellPageOfFrame(m_run->position().frame, display);
    tell_view();
}

void BrowserPlayerOutput::tell_view(bool only_if_changed)
{
    if (!m_run)
        return;
    auto const view = m_run->view();
    PageStudy study;
    // The inspector tells of the pixel under the pointer while it is on, or while paused.
    if (m_pointer && m_run->mode_13h_set() && (view.inspector || view.paused))
        study.pixel = m_run->inspect(m_pointer->x, m_pointer->y);
    if (view.color_grid)
        if (auto const* history = m_run->pixel_history(); history && history->on_view_frame())
            study.changed_colors = ChangedColors(history->before_colors(), m_run->colors_vga6());
    auto json = PageViewJson(view, study);
    if (only_if_changed && json == m_told)
        return;
    kestova_tell_view(json.c_str());
    m_told = std::move(json);
}

void BrowserPlayerOutput::command(PlayerCommand const& command)
{
    if (m_run)
        m_run->command(command);
}

void BrowserPlayerOutput::go_to(std::string_view text)
{
    GoToField field;
    field.open();
    for (char const c : text)
        field.type(static_cast<unsigned char>(c));
    auto const went = field.enter(m_run ? m_run->view() : PlayerView {});
    if (went)
        command(*went);
    kestova_tell_go_to(field.message().c_str());
}

bool BrowserPlayerOutput::take_events()
{
    bool came = false;
    while (auto event = NextPageEvent()) {
        came = true;
        switch (event->type) {
        case PageEvent::Type::Key:
            // Keys with Ctrl or Alt held are the page's and the browser's.
            if (m_run && !(event->input.type == InputEvent::Type::KeyDown && (event->ctrl || event->alt)))
                m_run->input().feed(event->input);
            break;
        case PageEvent::Type::Text:
            if (m_run)
                m_run->input().feed(event->input);
            break;
        case PageEvent::Type::Mouse:
            // The page's own script makes the pointer's gestures; the run hears where it is.
            if (event->input.type == InputEvent::Type::MouseMove) {
                m_pointer = event->input.at;
                tell_view();
            }
            break;
        case PageEvent::Type::Command: {
            std::string name = event->command, text;
            if (auto const line = name.find('\n'); line != std::string::npos) {
                text = name.substr(line + 1);
                name.resize(line);
            }
            // New data files in place: the run ends, to be played anew from its start.
            if (name == "Reload") {
                command({ PlayerAction::Quit });
                break;
            }
            if (name == "GoTo") {
                go_to(text);
                break;
            }
            bool const paused = m_run && m_run->paused();
            if (name == "Pause" || name == "Play") {
                if (paused != (name == "Pause"))
                    command({ PlayerAction::TogglePause });
                break;
            }
            // A frame or a time from the page: anything but a number of 0 or more is 0.
            double const value = std::isfinite(event->value) ? std::clamp(event->value, 0.0, 9.0e15) : 0;
            if (auto const action = PlayerActionNamed(name))
                command({ *action, static_cast<std::uint64_t>(value), value, text });
            break;
        }
        }
    }
    // Hidden: pause the run, and go on when shown again unless the viewer paused it meanwhile.
    bool const hidden = PageHidden();
    bool const paused = m_run && m_run->paused();
    if (hidden && !paused && !m_paused_while_hidden) {
        m_paused_while_hidden = true;
        command({ PlayerAction::TogglePause });
        came = true;
    } else if (!hidden && m_paused_while_hidden) {
        m_paused_while_hidden = false;
        if (paused) {
            command({ PlayerAction::TogglePause });
            came = true;
        }
    }
    return came;
}

void BrowserPlayerOutput::wait_until(Clock::time_point deadline, bool precise)
{
    // The look turned on or off, or the canvas resized with it on: the picture on view is put
    // again at once.
    if (m_run && m_run->mode_13h_set()
        && (m_run->view().crt != m_put_crt || (m_put_crt && m_crt.resized()) || study_wanted() != m_put_study)) {
        put(*m_run);
        tell_view();
    }
    // A command may have changed what the view says without a new picture (a study view off).
    tell_view(true);
    if (take_events())
        return;
    if (PageHidden()) {
        // Hidden pages have their timers slowed to a second or more; look now and then.
        while (PageHidden() && PageClock::now() < deadline && !take_events())
            emscripten_sleep(static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(kHiddenSlice).count()));
        return;
    }
    m_sleeper.sleep_until(deadline, precise, [this] { return take_events() || PageHidden(); });
}

std::optional<PlayerCommand> BrowserPlayerOutput::next_command()
{
    // The page's commands go to the run itself; what came meanwhile is handed over now.
    take_events();
    return std::nullopt;
}

void BrowserPlayerOutput::show_title(std::string const& title)
{
    kestova_tell_title(title.c_str());
    // The title changes with the pause and the speed, when no frame is presented.
    tell_view();
}

void BrowserPlayerOutput::finish() { TellPageOfEnd(); }

}
