#include "kestova/player/face/face_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kestova/platform/host.h"
#include "kestova/platform/utf8.h"
#include "kestova/player/face/page_view.h"
#include "kestova/player/panels/go_to_field.h"
#include "kestova/player/panels/player_keys.h"
#include "kestova/player/study/study_views.h"

namespace kestova::player {

// What the seekable run asks of the face, and what the face's events are to the run.
class FacePlayer::Output final : public PlayerOutput {
public:
    explicit Output(Face& face)
        : m_face(face)
    {
    }

    void attach(FacePlayer& run);
    void poll();

    Clock::time_point now() override { return m_face.now(); }
    void present(Display const& display) override;
    void wait_until(Clock::time_point deadline, bool precise) override;
    // The face's events go to the run itself; what came meanwhile is handed over now.
    std::optional<PlayerCommand> next_command() override
    {
        take_events(false);
        return std::nullopt;
    }
    void show_title(std::string const& title) override;
    bool shows_help() const override { return m_bar.has_value() || m_face.draws_own_controls(); }
    void finish() override
    {
        m_closed = true;
        m_face.close();
    }

private:
    // The picture of `display` on the face: the study picture, or the plain one with the look
    // when the run has it on.
    void show_picture(Display const& display);
    // The picture on view set again, where the viewer changed how it is shown; whether it was.
    bool refresh_picture();
    void refresh_bar();
    void refresh_study();
    // Hands the face's events to the run; whether one came from the viewer (a key, text, a
    // button) and may have given it a command. `room_to_draw`: the bar's fade may go on.
    bool take_events(bool room_to_draw);
    bool handle(FaceEvent const& event);
    bool handle_key(FaceEvent const& event);
    // A key going down as the face's rules take it (player_keys.h), done: whether it goes no
    // further (to the run's keys, or the program).
    bool face_key(FaceEvent const& event);
    bool handle_text(FaceEvent const& event);
    bool handle_pointer(FaceEvent const& event);
    bool handle_request(FaceEvent const& event);
    // A pointer event for the bar's gestures: whether it gave the run a command.
    bool point(PointerEvent::Type type, FaceEvent const& event, MouseButton button = MouseButton::Left, int wheel = 0);
    // The text of the host's go-to field, entered.
    void go_to(std::string_view text);
    // Hidden: the run pauses, and goes on when shown again unless the viewer paused it meanwhile.
    bool follow_visibility();
    // Ends the program if a stop applies to it (the face closed, a stop signal, a bound key).
    void stop_if_asked();
    // Tells a face that draws its own controls what they show of the frame on view (page_view.h).
    // `only_if_changed`: not again when it says what it said last.
    void tell_view(bool only_if_changed = false);

    Face& m_face;
    FacePlayer* m_run = nullptr;
    // The player's bar and study views, where the player's keys are the viewer's; the bar and
    // the study's overlay only where the face has no controls of its own.
    std::optional<FaceBar> m_bar;
    std::optional<FaceStudy> m_study;
    bool m_study_overlay = false;
    // The bar, its gestures and the pointer are the player's; a program of one's own keeps its mouse.
    bool m_pointer_is_players = false;
    bool m_closed = false;

    // The picture last presented, and when the face last gave the program back control (a
    // present, the end of a wait): a program that polls for longer than a refresh since then
    // gets a changed picture presented.
    ScreenBuffer m_shown {};
    std::uint64_t m_shown_colors_version = 0;
    bool m_shown_valid = false;
    bool m_shown_crt = false;
    Clock::time_point m_busy_until {};

    // The picture pixel under the pointer, once it has been over the picture.
    std::optional<PicturePoint> m_pointer;
    std::string m_told; // the view last described
    bool m_hidden = false;
    bool m_paused_while_hidden = false;
};

void FacePlayer::Output::attach(FacePlayer& run)
{
    m_run = &run;
    auto const& settings = run.settings();
    bool const own_controls = m_face.draws_own_controls();
    if (settings.viewer_keys && settings.bar && !own_controls)
        m_bar.emplace(run, m_face);
    // A face with controls of its own turns the study views on from them, keys or none.
    if (settings.viewer_keys || own_controls)
        m_study.emplace(run, m_face);
    m_study_overlay = m_study && !own_controls;
    // Without the viewer's keys the run is a program's own, and so is the pointer over its
    // picture; the player still follows it for the inspector.
    m_pointer_is_players = m_bar || (own_controls && settings.viewer_keys);
}

void FacePlayer::Output::show_picture(Display const& display)
{
    if (m_study && m_study->set_picture()) {
        // The study picture shows the frame's own pixels, without the look.
        m_shown_crt = false;
        return;
    }
    m_shown_crt = m_run->view().crt;
    m_face.set_picture(display, m_shown_crt);
}

void FacePlayer::Output::present(Display const& display)
{
    show_picture(display);
    m_face.tell_frame(m_run->position().frame, display);
    if (m_bar)
        m_bar->update(Clock::now(), true);
    if (m_study_overlay)
        m_study->update();
    m_face.present();
    m_shown = display.screen();
    m_shown_colors_version = display.colors_version();
    m_shown_valid = true;
    m_busy_until = m_face.now();
    tell_view();
}

bool FacePlayer::Output::refresh_picture()
{
    if (!m_shown_valid || !m_run->mode_13h_set())
        return false;
    auto const view = m_run->view();
    bool const study_stale = m_study && m_study->picture_stale();
    bool const look_stale = !StudyPictureOn(view) && (view.crt != m_shown_crt || (m_shown_crt && m_face.picture_outgrown()));
    if (!study_stale && !look_stale)
        return false;
    show_picture(*m_run);
    return true;
}

void FacePlayer::Output::refresh_bar()
{
    if (m_bar && m_bar->update(Clock::now(), false))
        m_face.present();
}

void FacePlayer::Output::refresh_study()
{
    bool const picture = refresh_picture();
    bool const overlay = m_study_overlay && m_study->update();
    if (!picture && !overlay)
        return;
    m_face.present();
    tell_view();
}

void FacePlayer::Output::wait_until(Clock::time_point deadline, bool precise)
{
    // The viewer turned the look or a study view on or off: the picture on view changes at once.
    refresh_study();
    // A command may have changed what the view says without a new picture (a study view off).
    tell_view(true);
    m_face.wait_until(deadline, precise, [this](bool room_to_draw) { return take_events(room_to_draw); });
    m_busy_until = m_face.now();
    stop_if_asked();
}

void FacePlayer::Output::show_title(std::string const& title)
{
    m_face.set_title(title);
    // The title changes with the pause and the speed, when no frame is presented.
    tell_view();
}

void FacePlayer::Output::poll()
{
    auto const refresh = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::micro>(kStepDurationUs));
    bool const due = !m_shown_valid
        || (m_face.now() - m_busy_until >= refresh && (m_shown_colors_version != m_run->colors_version() || m_shown != m_run->screen()));
    if (due && !m_closed) {
        m_run->begin_frame();
        present(*m_run);
    }
    take_events(false);
}

bool FacePlayer::Output::take_events(bool room_to_draw)
{
    bool viewer = false;
    while (auto const event = m_face.next_event())
        viewer |= handle(*event);
    viewer |= m_bar && m_bar->send_scrub();
    viewer |= follow_visibility();
    stop_if_asked();
    if (!viewer && room_to_draw)
        refresh_bar();
    return viewer;
}

bool FacePlayer::Output::follow_visibility()
{
    bool const paused = m_run->paused();
    if (m_hidden && !paused && !m_paused_while_hidden) {
        m_paused_while_hidden = true;
        m_run->command({ PlayerAction::TogglePause });
        return true;
    }
    if (!m_hidden && m_paused_while_hidden) {
        m_paused_while_hidden = false;
        if (paused) {
            m_run->command({ PlayerAction::TogglePause });
            return true;
        }
    }
    return false;
}

void FacePlayer::Output::stop_if_asked()
{
    auto const status = m_run->pending_stop();
    if (!status)
        return;
    finish();
    EndProgramWithStatus(*status);
}

bool FacePlayer::Output::handle(FaceEvent const& event)
{
    switch (event.type) {
    case FaceEvent::Type::Close:
        m_run->request_stop(event.status);
        return false;
    case FaceEvent::Type::Resize:
        refresh_study();
        return false;
    case FaceEvent::Type::PointerLeft:
        if (m_study)
            m_study->pointer_left();
        refresh_study();
        return false;
    case FaceEvent::Type::Hidden:
    case FaceEvent::Type::Shown:
        m_hidden = event.type == FaceEvent::Type::Hidden;
        return false;
    case FaceEvent::Type::Key:
        return handle_key(event);
    case FaceEvent::Type::Text:
        return handle_text(event);
    case FaceEvent::Type::Request:
        return handle_request(event);
    case FaceEvent::Type::PointerMove:
    case FaceEvent::Type::Button:
    case FaceEvent::Type::Wheel:
        return handle_pointer(event);
    }
    return false;
}

bool FacePlayer::Output::handle_key(FaceEvent const& event)
{
    auto const& key = event.input;
    bool const down = key.type == InputEvent::Type::KeyDown;
    if (down && face_key(event))
        return true;
    if (!(down && key.key == Key::None))
        m_run->input().feed(key);
    return true;
}

bool FacePlayer::Output::face_key(FaceEvent const& event)
{
    auto const& key = event.input;
    FaceKeyPress const press { key.key, event.ctrl || event.gui, event.alt, key.repeat, m_bar && m_bar->go_to_open() };
    // A face that draws its own controls is a page's canvas, with a page's keys.
    auto const what = FaceKeyFor(press, m_face.draws_own_controls() ? HelpFace::Page : HelpFace::Window, m_run->view().help);
    // Fullscreen is the face's, whoever has the other keys (a program of one's own too); a held
    // key's repeats do nothing again.
    if (what == FaceKey::ToggleFullscreen || what == FaceKey::Held) {
        if (what == FaceKey::ToggleFullscreen)
            m_face.toggle_fullscreen();
        return true;
    }
    if (m_bar) {
        bool const taken = m_bar->key(what, key.key);
        refresh_bar();
        if (taken)
            return true;
    }
    if (!m_run->settings().viewer_keys)
        return false;
    // Without a bar G has no field to open: the title says so, rather than nothing. A page's
    // field is the page's own.
    if (what == FaceKey::OpenGoTo && !m_face.draws_own_controls()) {
        m_run->notify("G: the go-to field is the bar's, and the window shows none");
        return true;
    }
    if (what == FaceKey::CloseHelp) {
        m_run->command({ PlayerAction::ToggleHelp });
        return true;
    }
    return false;
}

bool FacePlayer::Output::handle_text(FaceEvent const& event)
{
    if (m_bar && m_bar->text(event.text)) {
        refresh_bar();
        return true;
    }
    for (std::string_view text = event.text; !text.empty();)
        m_run->input().feed({ InputEvent::Type::Text, Key::None, NextCharacter(text) });
    return true;
}

bool FacePlayer::Output::point(PointerEvent::Type type, FaceEvent const& event, MouseButton button, int wheel)
{
    auto const outcome = m_bar->point({ type, static_cast<int>(event.x), static_cast<int>(event.y), button, wheel, Clock::now() });
    if (outcome.fullscreen)
        m_face.toggle_fullscreen();
    refresh_bar();
    return outcome.command || outcome.fullscreen;
}

bool FacePlayer::Output::handle_pointer(FaceEvent const& event)
{
    int const x = static_cast<int>(event.x), y = static_cast<int>(event.y);
    bool const down = event.input.type == InputEvent::Type::ButtonDown;
    switch (event.type) {
    case FaceEvent::Type::PointerMove:
        m_pointer = event.at;
        if (m_study_overlay) {
            m_study->point(x, y);
            refresh_study();
        }
        tell_view(true);
        if (m_bar)
            return m_bar->moved(x, y) && point(PointerEvent::Type::Move, event);
        break;
    case FaceEvent::Type::Wheel:
        return m_bar && point(PointerEvent::Type::Wheel, event, MouseButton::Left, event.wheel);
    default:
        if (m_study_overlay && down && event.input.button == MouseButton::Left && m_study->click(x, y))
            return true;
        if (m_bar)
            return point(down ? PointerEvent::Type::Press : PointerEvent::Type::Release, event, event.input.button);
        break;
    }
    if (m_pointer_is_players)
        return false;
    InputEvent input = event.input;
    if (event.type == FaceEvent::Type::PointerMove)
        input.type = InputEvent::Type::MouseMove;
    input.at = event.at;
    m_run->input().feed(input);
    return event.type == FaceEvent::Type::Button;
}

bool FacePlayer::Output::handle_request(FaceEvent const& event)
{
    auto const& name = event.text;
    // New data files in place: the run ends, to be played anew from its start.
    if (name == "Reload") {
        m_run->command({ PlayerAction::Quit });
    } else if (name == "GoTo") {
        go_to(event.value_text);
    } else if (name == "Pause" || name == "Play") {
        if (m_run->paused() != (name == "Pause"))
            m_run->command({ PlayerAction::TogglePause });
    } else if (auto const action = PlayerActionNamed(name)) {
        // A frame or a time from the host: anything but a number of 0 or more is 0.
        double const value = std::isfinite(event.value) ? std::clamp(event.value, 0.0, 9.0e15) : 0;
        m_run->command({ *action, static_cast<std::uint64_t>(value), value, event.value_text });
    }
    return true;
}

void FacePlayer::Output::go_to(std::string_view text)
{
    GoToField field;
    field.open();
    for (char const c : text)
        field.type(static_cast<unsigned char>(c));
    if (auto const went = field.enter(m_run->view()))
        m_run->command(*went);
    m_face.answer(field.message());
}

void FacePlayer::Output::tell_view(bool only_if_changed)
{
    if (!m_face.draws_own_controls())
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
    m_face.describe(json);
    m_told = std::move(json);
}

FacePlayer::FacePlayer(Face& face, PlayerSettings settings)
    : FacePlayer(std::make_unique<Output>(face), face, nullptr, std::move(settings))
{
}

FacePlayer::FacePlayer(std::unique_ptr<Face> face, PlayerSettings settings)
    : FacePlayer(std::make_unique<Output>(*face), *face, std::move(face), std::move(settings))
{
}

FacePlayer::FacePlayer(std::unique_ptr<Output> output, Face& face, std::unique_ptr<Face>&& owned, PlayerSettings settings)
    : SeekableDisplay(*output, std::move(settings))
    , m_output(std::move(output))
    , m_owned(std::move(owned))
    , m_face(face)
{
    m_output->attach(*this);
}

FacePlayer::~FacePlayer() = default;

void FacePlayer::poll_input() { m_output->poll(); }

}
