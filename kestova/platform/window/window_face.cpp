#include "kestova/platform/window/window_face.h"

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
#include <array>
#include <bitset>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <csignal>
#include <deque>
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
#include "kestova/platform/wake_margin.h"
#include "kestova/platform/window/crt_texture.h"
#include "kestova/platform/window/sdl_keys.h"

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
// A wait leaves its host time to draw between slices only when its deadline is further than this.
constexpr auto kDrawRoom = 4ms;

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


class WindowFace final : public Face {
public:
    explicit WindowFace(std::string title)
        : m_title(std::move(title))
    {
    }
    ~WindowFace() override;
    WindowFace(WindowFace const&) = delete;
    WindowFace& operator=(WindowFace const&) = delete;

    // Catches SIGINT and SIGTERM, to end with their own statuses.
    void catch_stop_signals();

    Clock::time_point now() override { return Clock::now(); }
    OutputRect output() const override;
    void set_picture(Display const& display, bool crt) override;
    void set_picture_argb(Display const& display, std::span<std::uint32_t const> argb) override;
    void set_layer(int layer, OutputRect const& area, std::span<std::uint32_t const> pixels) override;
    void fade_layer(int layer, double opacity) override { m_layers[static_cast<std::size_t>(layer)].opacity = opacity; }
    void drop_layer(int layer) override { m_layers[static_cast<std::size_t>(layer)].on = false; }
    void present() override { Redraw(); }
    void set_title(std::string const& title) override;
    void toggle_fullscreen() override;
    std::optional<FaceEvent> next_event() override;
    void wait_until(Clock::time_point deadline, bool precise, std::function<bool(bool)> const& woken) override;
    void close() override { DestroyWindow(); }

private:
    struct Layer {
        SDL_Texture* texture = nullptr;
        OutputRect area {};
        double opacity = 1;
        bool on = false;
    };

    bool CreateWindow();
    void DestroyWindow();
    // Locks the picture's texture for `write`, once the window is there; whether it was written.
    template <typename Write> bool WritePicture(Write const& write);
    void Redraw();
    // What an SDL event is to the face's user, queued; the window's own (a redraw, the X
    // server's raw keys) taken here.
    void Translate(SDL_Event const& event);
    void TranslateWindowEvent(SDL_WindowEvent const& event);
    void TranslateKey(SDL_KeyboardEvent key, bool down);
    void TranslatePointer(FaceEvent::Type type, int x, int y);
    // A point of the window, in its own units, as the output's pixel centre and the picture pixel.
    void Locate(FaceEvent& event, int x, int y) const;
    void StopIfLost();
#ifdef KESTOVA_WATCH_X11
    void NoteRawEvent(SDL_SysWMmsg const* message);
#endif

    std::string m_title;
    // The window is made once, at the first picture; it does not come back once it has gone.
    bool m_window_made = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::array<Layer, kLayers> m_layers {};
    // The picture with the CRT look, while asked for.
    CrtTexture m_crt;
    bool m_crt_on = false;
    std::uint64_t m_pictures = 0; // numbers the pictures set, for the CRT texture
    ScreenBuffer m_shown {};
    ArgbTable m_argb {};
    std::uint64_t m_argb_version = 0;
    bool m_argb_valid = false;
    std::deque<FaceEvent> m_events;
    WakeMargin m_spin_margin { kSpinMargin };
    struct sigaction m_old_sigint {};
    struct sigaction m_old_sigterm {};
    bool m_signals_caught = false;

#ifdef KESTOVA_WATCH_X11
    // The X server's own presses and releases, as they came: SDL takes a key released and
    // pressed again within 2 ms for an autorepeat, dropping the release and calling the press a
    // repeat, which a burst of keys (I, P, D, I) does on any machine. A press after a release of
    // its key is a press of its own; the X server marks true repeats by sending no release.
    std::bitset<256> m_raw_released = std::bitset<256> {}.set();
    bool m_raw_press_fresh = false;
#endif
};

WindowFace::~WindowFace()
{
    DestroyWindow();
    if (m_signals_caught) {
        sigaction(SIGINT, &m_old_sigint, nullptr);
        sigaction(SIGTERM, &m_old_sigterm, nullptr);
    }
    // A window that is gone stays untouched: SDL would give the X library back its own
    // error handler and then fail on it, and the process ends now anyway.
    if (!g_window_lost)
        SDL_Quit();
}

void WindowFace::catch_stop_signals()
{
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    g_stop_signal = 0;
    sigaction(SIGINT, &stop, &m_old_sigint);
    sigaction(SIGTERM, &stop, &m_old_sigterm);
    m_signals_caught = true;
}

bool WindowFace::CreateWindow()
{
    m_window_made = true;
    m_window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWindowWidth, kDefaultWindowHeight,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (m_window)
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (!m_texture) {
        std::fprintf(stderr, "window display: %s\n", SDL_GetError());
        DestroyWindow();
        return false;
    }
    SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
    // Shown only now: a renderer may have had to create the window anew.
    SDL_ShowWindow(m_window);
    return true;
}

void WindowFace::DestroyWindow()
{
    bool const lost = g_window_lost != 0;
    for (auto& layer : m_layers) {
        if (layer.texture && !lost)
            SDL_DestroyTexture(layer.texture);
        layer = {};
    }
    if (lost)
        m_crt.forget();
    else
        m_crt.release();
    if (!lost && m_texture)
        SDL_DestroyTexture(m_texture);
    if (!lost && m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (!lost && m_window)
        SDL_DestroyWindow(m_window);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
}

OutputRect WindowFace::output() const
{
    int width = 0, height = 0;
    if (m_renderer)
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
    return { 0, 0, width, height };
}

template <typename Write> bool WindowFace::WritePicture(Write const& write)
{
    if (!m_window_made)
        CreateWindow();
    if (!m_texture)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) != 0)
        return false;
    write(static_cast<std::uint32_t*>(pixels), static_cast<std::size_t>(pitch));
    SDL_UnlockTexture(m_texture);
    ++m_pictures;
    return true;
}

void WindowFace::set_picture(Display const& display, bool crt)
{
    if (!m_argb_valid || m_argb_version != display.colors_version()) {
        m_argb = BuildArgbTable(display.colors_vga6());
        m_argb_version = display.colors_version();
        m_argb_valid = true;
    }
    bool const written = WritePicture([&](std::uint32_t* pixels, std::size_t pitch) { IndexedToArgb(display.screen(), m_argb, pixels, pitch); });
    m_crt_on = crt && written;
    m_shown = display.screen();
}

void WindowFace::set_picture_argb(Display const& /*display*/, std::span<std::uint32_t const> argb)
{
    m_crt_on = false;
    if (argb.size() < kPictureBytes)
        return;
    WritePicture([&](std::uint32_t* pixels, std::size_t pitch) {
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(reinterpret_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitch, argb.data() + y * kWidth,
                kWidth * sizeof(std::uint32_t));
    });
}

void WindowFace::set_layer(int index, OutputRect const& area, std::span<std::uint32_t const> pixels)
{
    auto& layer = m_layers[static_cast<std::size_t>(index)];
    std::size_t const words = static_cast<std::size_t>(std::max(area.width, 0)) * static_cast<std::size_t>(std::max(area.height, 0));
    layer.on = false;
    if (!m_renderer || words == 0 || pixels.size() < words)
        return;
    if (!layer.texture || layer.area.width != area.width || layer.area.height != area.height) {
        if (layer.texture)
            SDL_DestroyTexture(layer.texture);
        layer.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.width, area.height);
        if (!layer.texture)
            return;
        SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(layer.texture, nullptr, pixels.data(), area.width * 4);
    layer.area = area;
    layer.on = true;
}

// Shows the picture's texture letterboxed in black (with the CRT look, the picture drawn with it
// at the size it takes), then the layers.
void WindowFace::Redraw()
{
    if (!m_renderer)
        return;
    auto const [x, y, output_width, output_height] = output();
    auto const picture = PictureRect(output_width, output_height);
    SDL_Rect const rect { picture.x, picture.y, picture.width, picture.height };
    SDL_Texture* source = m_texture;
    if (m_crt_on)
        if (SDL_Texture* look = m_crt.draw(m_renderer, picture.width, picture.height, m_shown, m_argb, m_pictures))
            source = look;
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, source, nullptr, &rect);
    for (auto const& layer : m_layers) {
        if (!layer.on || !layer.texture || layer.opacity <= 0)
            continue;
        SDL_Rect const area { layer.area.x, layer.area.y, layer.area.width, layer.area.height };
        SDL_SetTextureAlphaMod(layer.texture, static_cast<std::uint8_t>(std::lround(std::min(layer.opacity, 1.0) * 255)));
        SDL_RenderCopy(m_renderer, layer.texture, nullptr, &area);
    }
    SDL_RenderPresent(m_renderer);
}

void WindowFace::set_title(std::string const& title)
{
    if (m_window)
        SDL_SetWindowTitle(m_window, TitleForLocale(title).c_str());
}

void WindowFace::toggle_fullscreen()
{
    if (!m_window)
        return;
    bool const full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowFace::Locate(FaceEvent& event, int x, int y) const
{
    double scale_x = 1, scale_y = 1;
    auto const out = output();
    if (m_renderer && m_window) {
        int window_width = 0, window_height = 0;
        SDL_GetWindowSize(m_window, &window_width, &window_height);
        scale_x = window_width > 0 ? static_cast<double>(out.width) / window_width : 1;
        scale_y = window_height > 0 ? static_cast<double>(out.height) / window_height : 1;
    }
    event.x = (x + 0.5) * scale_x;
    event.y = (y + 0.5) * scale_y;
    if (m_renderer && m_window)
        event.at = OutputToPicture(PictureRect(out.width, out.height), event.x, event.y);
}

void WindowFace::TranslatePointer(FaceEvent::Type type, int x, int y)
{
    FaceEvent event { type };
    Locate(event, x, y);
    m_events.push_back(std::move(event));
}

void WindowFace::TranslateWindowEvent(SDL_WindowEvent const& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        m_events.push_back({ FaceEvent::Type::Close });
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Redraw();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Redraw();
        m_events.push_back({ FaceEvent::Type::Resize });
        break;
    case SDL_WINDOWEVENT_LEAVE:
        m_events.push_back({ FaceEvent::Type::PointerLeft });
        break;
    default:
        break;
    }
}

void WindowFace::TranslateKey(SDL_KeyboardEvent key, bool down)
{
#ifdef KESTOVA_WATCH_X11
    if (down && std::exchange(m_raw_press_fresh, false))
        key.repeat = 0;
#endif
    FaceEvent event { FaceEvent::Type::Key, KeyEventFromScancode(key.keysym.scancode, down, key.repeat != 0) };
    event.ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    event.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    event.alt = (key.keysym.mod & KMOD_ALT) != 0;
    event.gui = (key.keysym.mod & KMOD_GUI) != 0;
    m_events.push_back(std::move(event));
}

void WindowFace::Translate(SDL_Event const& event)
{
    switch (event.type) {
    case SDL_QUIT:
        m_events.push_back({ FaceEvent::Type::Close });
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, event.type == SDL_KEYDOWN);
        break;
#ifdef KESTOVA_WATCH_X11
    case SDL_SYSWMEVENT:
        NoteRawEvent(event.syswm.msg);
        break;
#endif
    case SDL_TEXTINPUT: {
        FaceEvent text { FaceEvent::Type::Text };
        text.text = event.text.text;
        m_events.push_back(std::move(text));
        break;
    }
    case SDL_MOUSEMOTION:
        TranslatePointer(FaceEvent::Type::PointerMove, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        TranslatePointer(FaceEvent::Type::Wheel, x, y);
        m_events.back().wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslatePointer(FaceEvent::Type::Button, event.button.x, event.button.y);
        m_events.back().input.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
        m_events.back().input.button = ButtonOf(event.button.button);
        m_events.back().input.at = m_events.back().at;
        break;
    default:
        break;
    }
}

#ifdef KESTOVA_WATCH_X11
void WindowFace::NoteRawEvent(SDL_SysWMmsg const* message)
{
    if (!message || message->subsystem != SDL_SYSWM_X11)
        return;
    XEvent const& raw = message->msg.x11.event;
    if (raw.type != kXKeyPress && raw.type != kXKeyRelease)
        return;
    auto const code = static_cast<std::size_t>(raw.xkey.keycode) & 0xFF;
    if (raw.type == kXKeyPress) {
        m_raw_press_fresh = m_raw_released[code];
        m_raw_released[code] = false;
    } else {
        m_raw_released[code] = true;
    }
}
#endif

// The window taken away ends the program at once, with status 1.
void WindowFace::StopIfLost()
{
    if (!g_window_lost)
        return;
    DestroyWindow();
    EndProgramWithStatus(1);
}

std::optional<FaceEvent> WindowFace::next_event()
{
    StopIfLost();
    if (int const signal_number = g_stop_signal) {
        g_stop_signal = 0;
        FaceEvent stop { FaceEvent::Type::Close };
        stop.status = signal_number == SIGINT ? kStatusSigint : kStatusSigterm;
        m_events.push_back(std::move(stop));
    }
    SDL_Event event;
    while (m_events.empty() && SDL_PollEvent(&event))
        Translate(event);
    if (m_events.empty())
        return std::nullopt;
    auto next = std::move(m_events.front());
    m_events.pop_front();
    return next;
}

// Event waits in slices (so the window keeps answering the desktop), then a plain sleep, each
// ending a margin before the deadline (platform/wake_margin.h); the margin is spun. An
// imprecise wait neither sleeps nor spins to its deadline: it may end up to a millisecond after.
void WindowFace::wait_until(Clock::time_point deadline, bool precise, std::function<bool(bool)> const& woken)
{
    if (woken(false))
        return;
    // Event waits count in whole milliseconds: stop them a millisecond early as well.
    auto const margin = precise ? m_spin_margin.margin() + 1ms : Clock::duration::zero();
    for (;;) {
        auto const slice = std::min<Clock::duration>(deadline - margin - Clock::now(), kEventSlice);
        auto const slice_ms = static_cast<int>(precise ? std::chrono::floor<std::chrono::milliseconds>(slice).count()
                                                       : std::chrono::ceil<std::chrono::milliseconds>(slice).count());
        if (slice_ms < 1)
            break;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, slice_ms))
            Translate(event);
        StopIfLost();
        if (woken(deadline - Clock::now() > margin + kDrawRoom))
            return;
    }
    if (!precise)
        return;
    auto const wake = deadline - m_spin_margin.margin();
    if (wake > Clock::now()) {
        std::this_thread::sleep_until(wake);
        m_spin_margin.note_wake(wake, Clock::now());
    }
    // Yielding keeps the spin from starving other programs on a busy machine.
    while (Clock::now() < deadline)
        std::this_thread::yield();
    StopIfLost();
}

}

std::unique_ptr<Face> OpenWindowFace(std::string const& title, std::string& error)
{
    // This face catches SIGINT and SIGTERM itself, to end with their own statuses.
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
    auto face = std::make_unique<WindowFace>(title);
    // Characters come with key presses as text: layout-aware, composed where an input method
    // composes them.
    SDL_StartTextInput();
    face->catch_stop_signals();
    return face;
}

}
