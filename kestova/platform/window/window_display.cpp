#include "kestova/platform/window/window_display.h"

#include <SDL.h>
#include <dlfcn.h>
#if __has_include(<X11/Xlib.h>)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#define KESTOVA_WATCH_X11 1
namespace {
constexpr int kXKeyPress = KeyPress;
constexpr int kXKeyRelease = KeyRelease;
}
// Xlib's macros of these names would replace the library's own key names below.
#undef None
#undef KeyPress
#undef KeyRelease
#endif

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "kestova/platform/host.h"
#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/platform/presenting/letterbox.h"
#include "kestova/platform/utf8.h"
#include "kestova/platform/wake_margin.h"
#include "kestova/platform/window/crt_texture.h"
#include "kestova/platform/window/sdl_keys.h"
#include "kestova/platform/window/window_bar.h"
#include "kestova/platform/window/window_study.h"

namespace kestova::platform {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDefaultWindowWidth = 960;
constexpr int kDefaultWindowHeight = 720;

// Blocking: event waits in slices (so the window keeps answering the desktop), then a plain
// sleep, each ending a margin before the deadline (platform/wake_margin.h); the margin is spun.
constexpr auto kEventSlice = 16ms;
constexpr WakeMargin::Bounds kSpinMargin { 300us, 5ms, 1ms, 100us };
// The bar is drawn again in a wait only when its deadline is further than this.
constexpr auto kBarRedrawRoom = 4ms;

// Exit statuses of a program stopped by a signal, as a shell reports them.
constexpr int kStatusSigint = 130;
constexpr int kStatusSigterm = 143;

// Set by the signal handler only; read at the next wait or step.
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void OnStopSignal(int signal_number) { g_stop_signal = signal_number; }

// Set when the window's X server reported an error (the window destroyed by another program);
// read at the next wait or step, which then ends the program with status 1.
volatile std::sig_atomic_t g_window_lost = 0;

#ifdef KESTOVA_WATCH_X11
// The X library's own handlers print a report of several lines and end the process. These say
// it in one line: a protocol error ends the run at the next wait or step; a lost connection
// ends the process at once, since no X call can be made any more.
extern "C" int OnXError(::Display* display, XErrorEvent* event)
{
    if (!g_window_lost) {
        g_window_lost = 1;
        char text[128] = "";
        using GetErrorText = int (*)(::Display*, int, char*, int);
        if (auto const get_text = reinterpret_cast<GetErrorText>(dlsym(RTLD_DEFAULT, "XGetErrorText")))
            get_text(display, event->error_code, text, sizeof text);
        std::fprintf(stderr, "%s: the window was taken away by another program (X error: %s)\n", program_invocation_short_name,
            text[0] ? text : "unknown");
    }
    return 0;
}

extern "C" int OnXConnectionLost(::Display*)
{
    std::fprintf(stderr, "%s: the connection to the X server was lost (the window was taken away)\n", program_invocation_short_name);
    std::_Exit(1);
}

// SDL loads the X library itself; its handlers are set in that library, if it is loaded.
void WatchX11()
{
    void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto const set_error = reinterpret_cast<SetError>(dlsym(library, "XSetErrorHandler")))
        set_error(OnXError);
    if (auto const set_io_error = reinterpret_cast<SetIOError>(dlsym(library, "XSetIOErrorHandler")))
        set_io_error(OnXConnectionLost);
    dlclose(library);
}
#else
void WatchX11() { }
#endif


MouseButton ButtonOf(std::uint8_t sdl_button)
{
    if (sdl_button == SDL_BUTTON_RIGHT)
        return MouseButton::Right;
    if (sdl_button == SDL_BUTTON_MIDDLE)
        return MouseButton::Middle;
    return MouseButton::Left;
}

// A title the desktop can take: X converts titles through the program's locale, and one that
// is not UTF-8 (a program that never chose its locale runs in "C") drops or mangles the
// title's punctuation, so that is spelled in ASCII there.
std::string TitleForLocale(std::string text)
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return text;
    static constexpr std::pair<char const*, char const*> kAscii[] = { { "\xE2\x80\x94", "-" }, { "\xC2\xB7", "|" }, { "\xC3\x97", "x" },
        { "\xE2\x86\x90", "<-" }, { "\xE2\x86\x92", "->" } };
    for (auto const& [utf8, ascii] : kAscii)
        for (auto at = text.find(utf8); at != std::string::npos; at = text.find(utf8, at))
            text.replace(at, std::strlen(utf8), ascii);
    return text;
}

}

struct WindowDisplay::Impl final : PlayerOutput {
    WindowDisplay* owner = nullptr;
    std::string title;
    // The window is made once, at the first picture; it does not come back once it has gone.
    bool window_made = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The picture with the CRT look, while the player has it on; whether the last redraw had it.
    CrtTexture crt;
    bool drawn_crt = false;
    std::uint64_t presents = 0; // numbers the pictures presented, for the CRT texture
    // The player's bar, where the player's keys are the viewer's.
    std::optional<WindowBar> bar;
    // The study views, likewise.
    std::optional<WindowStudy> study;

    ArgbTable argb {};
    std::uint64_t argb_version = 0;
    bool argb_valid = false;

    WakeMargin spin_margin { kSpinMargin };

#ifdef KESTOVA_WATCH_X11
    // The X server's own presses and releases, as they came: SDL takes a key released and
    // pressed again within 2 ms for an autorepeat, dropping the release and calling the press a
    // repeat, which a burst of keys (I, P, D, I) does on any machine. A press after a release of
    // its key is a press of its own; the X server marks true repeats by sending no release.
    std::bitset<256> raw_released = std::bitset<256> {}.set();
    bool raw_press_fresh = false;

    void NoteRawEvent(SDL_SysWMmsg const* message)
    {
        if (!message || message->subsystem != SDL_SYSWM_X11)
            return;
        XEvent const& raw = message->msg.x11.event;
        if (raw.type != kXKeyPress && raw.type != kXKeyRelease)
            return;
        auto const code = static_cast<std::size_t>(raw.xkey.keycode) & 0xFF;
        if (raw.type == kXKeyPress) {
            raw_press_fresh = raw_released[code];
            raw_released[code] = false;
        } else {
            raw_released[code] = true;
        }
    }
#endif

    // The picture last presented, and when the display last gave the program back control
    // (a present, the end of a wait): a program that polls for longer than a refresh since
    // then gets a changed picture presented.
    ScreenBuffer shown {};
    std::uint64_t shown_colors_version = 0;
    bool shown_valid = false;
    Clock::time_point busy_until {};

    struct sigaction old_sigint {};
    struct sigaction old_sigterm {};

    ~Impl() override
    {
        DestroyWindow();
        sigaction(SIGINT, &old_sigint, nullptr);
        sigaction(SIGTERM, &old_sigterm, nullptr);
        // A window that is gone stays untouched: SDL would give the X library back its own
        // error handler and then fail on it, and the process ends now anyway.
        if (!g_window_lost)
            SDL_Quit();
    }

    bool CreateWindow()
    {
        window_made = true;
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWindowWidth, kDefaultWindowHeight,
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (window)
            renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer && bar)
            bar->set_renderer(renderer);
        if (renderer && study)
            study->set_renderer(renderer);
        if (renderer)
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
        if (!texture) {
            std::fprintf(stderr, "window display: %s\n", SDL_GetError());
            DestroyWindow();
            return false;
        }
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        // Shown only now: a renderer may have had to create the window anew.
        SDL_ShowWindow(window);
        return true;
    }

    void DestroyWindow()
    {
        if (bar)
            bar->drop_renderer(g_window_lost != 0);
        if (study)
            study->drop_renderer(g_window_lost != 0);
        if (g_window_lost) {
            crt.forget();
            texture = nullptr;
            renderer = nullptr;
            window = nullptr;
            return;
        }
        crt.release();
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        texture = nullptr;
        renderer = nullptr;
        window = nullptr;
    }

    // Converts the picture through the colour table into the texture and shows it.
    void Present(Display const& display)
    {
        if (!texture)
            return;
        if (!argb_valid || argb_version != display.colors_version()) {
            argb = BuildArgbTable(display.colors_vga6());
            argb_version = display.colors_version();
            argb_valid = true;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            if (!(study && study->write_picture(argb, static_cast<std::uint32_t*>(pixels), static_cast<std::size_t>(pitch))))
                IndexedToArgb(display.screen(), argb, static_cast<std::uint32_t*>(pixels), static_cast<std::size_t>(pitch));
            SDL_UnlockTexture(texture);
        }
        if (bar)
            bar->update(Clock::now(), true);
        if (study)
            study->update();
        shown = display.screen();
        shown_colors_version = display.colors_version();
        shown_valid = true;
        ++presents;
        Redraw();
        busy_until = Clock::now();
    }

    // A poll of the program: presents the picture if it changed and the program has had a
    // refresh since the display last held it.
    void PresentIfDue()
    {
        if (window_made && !texture)
            return;
        auto const refresh = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::micro>(kStepDurationUs));
        if (shown_valid
            && (Clock::now() - busy_until < refresh || (shown_colors_version == owner->colors_version() && shown == owner->screen())))
            return;
        owner->begin_frame();
        present(*owner);
    }

    // Shows the texture as it stands, letterboxed in black; with the CRT look, the picture
    // shown last drawn with it at the size it takes.
    void Redraw()
    {
        if (!renderer)
            return;
        int output_width = 0, output_height = 0;
        SDL_GetRendererOutputSize(renderer, &output_width, &output_height);
        auto const picture = PictureRect(output_width, output_height);
        SDL_Rect const rect { picture.x, picture.y, picture.width, picture.height };
        SDL_Texture* source = texture;
        drawn_crt = owner->view().crt;
        // The study picture shows the frame's own pixels, without the look.
        if (drawn_crt && shown_valid && !(study && StudyPictureOn(owner->view())))
            if (SDL_Texture* look = crt.draw(renderer, picture.width, picture.height, shown, argb, presents))
                source = look;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, source, nullptr, &rect);
        if (study)
            study->draw();
        if (bar)
            bar->draw();
        SDL_RenderPresent(renderer);
    }

    // While a frame is held, or after the viewer's doings: the bar's fade and figures go on.
    void RefreshBar()
    {
        if (bar && texture && bar->update(Clock::now(), false))
            Redraw();
    }

    // The study views asked for another picture or overlay (a key, the pointer): drawn at once.
    void RefreshStudy()
    {
        if (!study || !texture || !owner->mode_13h_set())
            return;
        bool redraw = false;
        if (study->picture_stale()) {
            if (!argb_valid || argb_version != owner->colors_version()) {
                argb = BuildArgbTable(owner->colors_vga6());
                argb_version = owner->colors_version();
                argb_valid = true;
            }
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
                if (!study->write_picture(argb, static_cast<std::uint32_t*>(pixels), static_cast<std::size_t>(pitch)))
                    IndexedToArgb(owner->screen(), argb, static_cast<std::uint32_t*>(pixels), static_cast<std::size_t>(pitch));
                SDL_UnlockTexture(texture);
            }
            redraw = true;
        }
        redraw |= study->update();
        if (redraw)
            Redraw();
    }

    // A point of the window in the output's pixels.
    PointAt ToOutput(int x, int y) const
    {
        if (!renderer || !window)
            return { x, y };
        int output_width = 0, output_height = 0, window_width = 0, window_height = 0;
        SDL_GetRendererOutputSize(renderer, &output_width, &output_height);
        SDL_GetWindowSize(window, &window_width, &window_height);
        return { window_width > 0 ? static_cast<int>((x + 0.5) * output_width / window_width) : x,
            window_height > 0 ? static_cast<int>((y + 0.5) * output_height / window_height) : y };
    }

    void ToggleFullscreen()
    {
        bool const full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // A point of the window (in its own units, which a high-density output multiplies) as a
    // picture pixel.
    PicturePoint ToPicture(int x, int y) const
    {
        if (!renderer || !window)
            return {};
        int output_width = 0, output_height = 0, window_width = 0, window_height = 0;
        SDL_GetRendererOutputSize(renderer, &output_width, &output_height);
        SDL_GetWindowSize(window, &window_width, &window_height);
        double const scale_x = window_width > 0 ? static_cast<double>(output_width) / window_width : 1;
        double const scale_y = window_height > 0 ? static_cast<double>(output_height) / window_height : 1;
        return OutputToPicture(PictureRect(output_width, output_height), (x + 0.5) * scale_x, (y + 0.5) * scale_y);
    }

    // The pointer, for the bar's gestures: whether it gave the run a command.
    bool Point(PointerEvent::Type type, int x, int y, MouseButton button = MouseButton::Left, int wheel = 0)
    {
        double scale_x = 1, scale_y = 1;
        if (renderer && window) {
            int output_width = 0, output_height = 0, window_width = 0, window_height = 0;
            SDL_GetRendererOutputSize(renderer, &output_width, &output_height);
            SDL_GetWindowSize(window, &window_width, &window_height);
            scale_x = window_width > 0 ? static_cast<double>(output_width) / window_width : 1;
            scale_y = window_height > 0 ? static_cast<double>(output_height) / window_height : 1;
        }
        auto const outcome = bar->point({ type, x, y, button, wheel, Clock::now() }, scale_x, scale_y);
        if (outcome.fullscreen && window)
            ToggleFullscreen();
        RefreshBar();
        return outcome.command || outcome.fullscreen;
    }

    void FeedKey(SDL_KeyboardEvent const& key, bool down)
    {
        // Fullscreen keys belong to the window, not to the program.
        bool const fullscreen_key = key.keysym.sym == SDLK_F11
            || ((key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
        if (fullscreen_key && down) {
            if (!key.repeat && window)
                ToggleFullscreen();
            return;
        }
        if (down && bar) {
            bool const taken = bar->key(key);
            RefreshBar();
            if (taken)
                return;
        }
        auto const event = KeyEventFromScancode(key.keysym.scancode, down, key.repeat != 0);
        // Without the bar G has no field to open: the title says so, rather than nothing.
        if (down && !bar && event.key == Key::G && !key.repeat && owner->settings().viewer_keys) {
            owner->notify("G: the go-to field is the bar's, and the window shows none");
            return;
        }
        // Escape closes the list of keys before the window, as it closes the go-to field.
        if (down && event.key == Key::Escape && owner->settings().viewer_keys && owner->view().help) {
            if (!key.repeat)
                owner->command({ PlayerAction::ToggleHelp });
            return;
        }
        if (down && event.key == Key::None)
            return;
        owner->input().feed(event);
    }

    // Whether the event came from the viewer (a key, text, a button): it may have given the
    // player a command.
    bool Handle(SDL_Event const& event)
    {
        auto& input = owner->input();
        switch (event.type) {
        case SDL_QUIT:
            owner->request_stop(0);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                owner->request_stop(0);
            else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Redraw();
            else if (event.window.event == SDL_WINDOWEVENT_LEAVE && study) {
                study->pointer_left();
                RefreshStudy();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_KeyboardEvent key = event.key;
#ifdef KESTOVA_WATCH_X11
            if (event.type == SDL_KEYDOWN && std::exchange(raw_press_fresh, false))
                key.repeat = 0;
#endif
            FeedKey(key, event.type == SDL_KEYDOWN);
            return true;
        }
#ifdef KESTOVA_WATCH_X11
        case SDL_SYSWMEVENT:
            NoteRawEvent(event.syswm.msg);
            break;
#endif
        case SDL_TEXTINPUT:
            if (bar && bar->text(event.text.text)) {
                RefreshBar();
                return true;
            }
            for (std::string_view text = event.text.text; !text.empty();)
                input.feed({ InputEvent::Type::Text, Key::None, NextCharacter(text) });
            return true;
        case SDL_MOUSEMOTION: {
            if (study) {
                auto const at = ToOutput(event.motion.x, event.motion.y);
                study->point(at.x, at.y);
                RefreshStudy();
            }
            if (bar)
                return bar->moved(event.motion.x, event.motion.y) && Point(PointerEvent::Type::Move, event.motion.x, event.motion.y);
            InputEvent move { InputEvent::Type::MouseMove };
            move.at = ToPicture(event.motion.x, event.motion.y);
            input.feed(move);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (!bar)
                break;
            int const notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            return Point(PointerEvent::Type::Wheel, x, y, MouseButton::Left, notches);
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (study && event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
                auto const at = ToOutput(event.button.x, event.button.y);
                if (study->click(at.x, at.y))
                    return true;
            }
            if (bar)
                return Point(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Press : PointerEvent::Type::Release, event.button.x,
                    event.button.y, ButtonOf(event.button.button));
            InputEvent button { event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp };
            button.button = ButtonOf(event.button.button);
            button.at = ToPicture(event.button.x, event.button.y);
            input.feed(button);
            return true;
        }
        default:
            break;
        }
        return false;
    }

    // Ends the program if a stop applies to it: the window was taken away (at once, with
    // status 1), the window was closed, a bound key asked for it, or a stop signal came (to a
    // program that reads input, that is a quit request first).
    void CheckStop()
    {
        if (g_window_lost) {
            DestroyWindow();
            EndProgramWithStatus(1);
        }
        if (int const signal_number = g_stop_signal) {
            g_stop_signal = 0;
            owner->request_stop(signal_number == SIGINT ? kStatusSigint : kStatusSigterm);
        }
        auto const status = owner->pending_stop();
        if (!status)
            return;
        DestroyWindow();
        EndProgramWithStatus(*status);
    }

    // Whether any event came from the viewer.
    bool PumpEvents()
    {
        SDL_Event event;
        bool viewer = false;
        while (SDL_PollEvent(&event))
            viewer |= Handle(event);
        viewer |= bar && bar->send_scrub();
        CheckStop();
        return viewer;
    }

    // Returns at the deadline, never before, or as soon as the viewer has done something (a
    // key, a click: the player looks for a command); answers the desktop meanwhile. An imprecise
    // wait neither sleeps nor spins to its deadline: it may end up to a millisecond after it.
    void BlockUntil(Clock::time_point deadline, bool precise)
    {
        SDL_Event event;
        if (PumpEvents())
            return;
        // Event waits count in whole milliseconds: stop them a millisecond early as well.
        auto const margin = precise ? spin_margin.margin() + 1ms : Clock::duration::zero();
        for (;;) {
            auto const slice = std::min<Clock::duration>(deadline - margin - Clock::now(), kEventSlice);
            auto const slice_ms = static_cast<int>(precise ? std::chrono::floor<std::chrono::milliseconds>(slice).count()
                                                           : std::chrono::ceil<std::chrono::milliseconds>(slice).count());
            if (slice_ms < 1)
                break;
            bool viewer = false;
            if (SDL_WaitEventTimeout(&event, slice_ms)) {
                viewer = Handle(event);
                while (SDL_PollEvent(&event))
                    viewer |= Handle(event);
                viewer |= bar && bar->send_scrub();
            }
            CheckStop();
            if (viewer)
                return;
            if (deadline - Clock::now() > margin + kBarRedrawRoom)
                RefreshBar();
        }
        if (!precise)
            return;
        auto const wake = deadline - spin_margin.margin();
        if (wake > Clock::now()) {
            std::this_thread::sleep_until(wake);
            spin_margin.note_wake(wake, Clock::now());
        }
        // Yielding keeps the spin from starving other programs on a busy machine.
        while (Clock::now() < deadline)
            std::this_thread::yield();
        CheckStop();
    }

    // What the seekable run asks of this window.
    Clock::time_point now() override { return Clock::now(); }
    void present(Display const& display) override
    {
        if (!window_made)
            CreateWindow();
        Present(display);
    }
    void wait_until(Clock::time_point deadline, bool precise) override
    {
        // The viewer turned the CRT look on or off: the picture on view changes at once.
        if (texture && shown_valid && owner->view().crt != drawn_crt)
            Redraw();
        RefreshStudy();
        BlockUntil(deadline, precise);
        busy_until = Clock::now();
    }
    std::optional<PlayerCommand> next_command() override { return std::nullopt; }
    bool shows_help() const override { return bar.has_value(); }
    void show_title(std::string const& text) override
    {
        if (window)
            SDL_SetWindowTitle(window, TitleForLocale(text).c_str());
    }
    void finish() override { DestroyWindow(); }
};

std::unique_ptr<WindowDisplay> WindowDisplay::Open(std::string const& title, std::string& error, PlayerSettings settings)
{
    // This display catches SIGINT and SIGTERM itself, to end with their own statuses.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // One close of the window is one stop request: no SDL_QUIT after its close event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Probe Wayland only where a compositor is announced; elsewhere its probe only complains.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a screen SDL falls back to drivers that show nothing; a person would watch an
    // empty terminal for the whole run. Those drivers serve only when asked for by name.
    std::string const driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_Quit();
        error = "no screen to open a window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one)";
        return nullptr;
    }
    if (driver == "x11") {
        WatchX11();
#ifdef KESTOVA_WATCH_X11
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
    }
    g_window_lost = 0;
    auto impl = std::make_unique<Impl>();
    impl->title = title;
    // Characters come with key presses as text: layout-aware, composed where an input method
    // composes them.
    SDL_StartTextInput();
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    g_stop_signal = 0;
    sigaction(SIGINT, &stop, &impl->old_sigint);
    sigaction(SIGTERM, &stop, &impl->old_sigterm);
    return std::unique_ptr<WindowDisplay>(new WindowDisplay(std::move(impl), std::move(settings)));
}

WindowDisplay::WindowDisplay(std::unique_ptr<Impl> impl, PlayerSettings settings)
    : SeekableDisplay(*impl, std::move(settings))
    , m_impl(std::move(impl))
{
    m_impl->owner = this;
    // The bar and the pointer's gestures are the player's, where its keys are the viewer's; a
    // program of one's own keeps its mouse.
    if (this->settings().viewer_keys && this->settings().bar)
        m_impl->bar.emplace(*this);
    if (this->settings().viewer_keys)
        m_impl->study.emplace(*this);
}

WindowDisplay::~WindowDisplay() = default;

void WindowDisplay::poll_input()
{
    m_impl->PresentIfDue();
    m_impl->PumpEvents();
}

}
