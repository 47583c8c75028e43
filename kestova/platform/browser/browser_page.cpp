/*
 * Joins the program to its web page through small JavaScript functions: pictures and frame news go
 * out, input comes in. Page listeners push plain objects onto a queue on Module, and NextPageEvent
 * pops them in order and turns them into typed events. The browser can run those listeners only
 * while the program sleeps, so PageSleeper cuts a wait into short slices and asks its caller
 * between them whether to stop. ListenToPage must run before events can arrive.
 */
#include "kestova/platform/browser/browser_page.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "kestova/platform/browser/dom_keys.h"
#include "kestova/platform/presenting/letterbox.h"

namespace kestova::platform {

namespace {

using namespace std::chrono_literals;

// Between looks at the page's events while asleep.
constexpr auto kSleepSlice = 16ms;
constexpr WakeMargin::Bounds kTimerMargin { 1ms, 8ms, 2ms, 200us };

// The stage's points are mapped through a picture of this many output pixels per picture
// pixel, so fractional page coordinates keep their precision in the integer letterbox.
constexpr int kOutputScale = 16;

// clang-format off
EM_JS(void, kestova_put_canvas, (void const* rgba), {
    const canvas = Module.canvas;
    if (!canvas)
        return;
    // Back from a picture of another size (the CRT look's).
    if (canvas.width !== 320 || canvas.height !== 200) {
        // Setting a canvas's width or height clears it, even to the same value, so this is done
        // only when the size differs.
        canvas.width = 320;
        canvas.height = 200;
    }
    if (!Module.kestovaContext || Module.kestovaContext.canvas !== canvas)
        Module.kestovaContext = canvas.getContext('2d');
    Module.kestovaContext.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 200 * 4), 320, 200), 0, 0);
});

// Where there is no document the page counts as visible, so waits there keep their normal pace.
EM_JS(int, kestova_page_hidden, (), {
    return typeof document !== 'undefined' && document.hidden ? 1 : 0;
});

// The flag on Module makes repeated calls harmless; without it each call would add listeners and
// every key would be queued twice. Module.canvas must be set before the first call, because its
// parent is read as the stage. A press that types a character queues two events, the key (type 1)
// and then its text (type 2).
EM_JS(void, kestova_listen, (), {
    if (Module.kestovaListening)
        return;
    Module.kestovaListening = true;
    const queue = Module.kestovaEvents = Module.kestovaEvents || [];
    // A value of text (a marker's name) comes after the command's name, on a line of its own.
    Module.kestovaCommand = (name, value) => queue.push({ type: 4, text: typeof value === 'string' ? name + String.fromCharCode(10) + value : name,
                                                          value: typeof value === 'number' ? value : 0 });
    const canvas = Module.canvas;
    const stage = canvas.parentElement || canvas;
    const formField = target => target && ['INPUT', 'SELECT', 'TEXTAREA', 'BUTTON'].includes(target.tagName);
    const key = (down, event) => {
        if (formField(event.target))
            return;
        queue.push({ type: 1, text: event.code, down: down, repeat: event.repeat,
                     ctrl: event.ctrlKey || event.metaKey, shift: event.shiftKey, alt: event.altKey });
        // A single code point is the text the key typed.
        const typed = down && !event.ctrlKey && !event.metaKey && [...event.key].length === 1 ? event.key.codePointAt(0) : 0;
        if (typed)
            queue.push({ type: 2, character: typed });
        // The page's own keys (reload, fullscreen, developer tools) stay the browser's.
        if (!['F5', 'F11', 'F12'].includes(event.code) && !event.ctrlKey && !event.metaKey)
            event.preventDefault();
    };
    window.addEventListener('keydown', event => key(true, event));
    window.addEventListener('keyup', event => key(false, event));
    const mouse = (kind, event) => {
        const box = canvas.getBoundingClientRect();
        queue.push({ type: 3, kind: kind, button: event.button, x: event.clientX - box.left, y: event.clientY - box.top,
                     width: box.width, height: box.height });
    };
    stage.addEventListener('mousemove', event => mouse(0, event));
    stage.addEventListener('mousedown', event => { canvas.focus(); mouse(1, event); });
    window.addEventListener('mouseup', event => mouse(2, event));
    stage.addEventListener('contextmenu', event => event.preventDefault());
    // A picture drawn at the canvas's size on the page (the CRT look) is drawn again.
    window.addEventListener('resize', () => queue.push({ type: 4, text: 'Resize' }));
});

// Takes the oldest event: its type (0 when there is none), numbers and text.
EM_JS(int, kestova_take_event, (double* numbers, char* text, int text_size), {
    const queue = Module.kestovaEvents;
    if (!queue || !queue.length)
        return 0;
    const event = queue.shift();
    const values = [event.down ? 1 : 0, event.repeat ? 1 : 0, event.ctrl ? 1 : 0, event.shift ? 1 : 0, event.alt ? 1 : 0,
                    event.character || 0, event.kind || 0, event.button || 0, event.x || 0, event.y || 0,
                    event.width || 0, event.height || 0, event.value || 0];
    values.forEach((value, i) => { HEAPF64[(numbers >> 3) + i] = value; });
    stringToUTF8(event.text || "", text, text_size);
    return event.type;
});
// Where the program sees the mouse, for a page that follows it.
EM_JS(void, kestova_tell_mouse, (int x, int y, int buttons), {
    if (Module.onKestovaMouse)
        Module.onKestovaMouse({ x: x, y: y, buttons: buttons });
});
// The page gets views into the program's memory, not copies. They show this frame only during the
// callback, so a page that keeps a frame must copy it.
EM_JS(void, kestova_tell_frame, (double frame, void const* screen, void const* colors), {
    if (Module.onKestovaFrame)
        Module.onKestovaFrame({ frame: frame, screen: HEAPU8.subarray(screen, screen + 64000),
                                colors: HEAPU8.subarray(colors, colors + 768) });
});
EM_JS(void, kestova_tell_end, (), {
    if (Module.onKestovaEnd)
        Module.onKestovaEnd();
});
// clang-format on

MouseButton ButtonOf(int dom_button)
{
    // The DOM numbers the middle button 1 and the right one 2. Others, such as the back button 3,
    // count as left.
    switch (dom_button) {
    case 1:
        return MouseButton::Middle;
    case 2:
        return MouseButton::Right;
    default:
        return MouseButton::Left;
    }
}

}

void CanvasPicture::put(Display const& display)
{
    // The colour table is rebuilt only when the colours' version moves. The valid flag covers the
    // first put, when the version could equal the initial 0.
    if (!m_rgba_valid || m_rgba_version != display.colors_version()) {
        m_rgba = BuildRgbaTable(display.colors_vga6());
        m_rgba_version = display.colors_version();
        m_rgba_valid = true;
    }
    IndexedToArgb(display.screen(), m_rgba, m_pixels, kRowBytes * 4);
    kestova_put_canvas(m_pixels);
}

void CanvasPicture::put_argb(std::span<std::uint32_t const> argb)
{
    // Too short a span leaves the canvas and the last pixels as they were; words beyond the
    // picture are ignored.
    if (argb.size() < kPictureBytes)
        return;
    // The canvas takes bytes R, G, B, A: red and blue change places.
    for (std::size_t i = 0; i < kPictureBytes; ++i) {
        std::uint32_t const word = argb[i];
        // Alpha and green stay in place: 0xFF112233 becomes 0xFF332211, which lies in
        // little-endian memory as 11 22 33 FF.
        m_pixels[i] = (word & 0xFF00FF00u) | (word >> 16 & 0xFFu) | (word & 0xFFu) << 16;
    }
    kestova_put_canvas(m_pixels);
}

bool PageHidden() { return kestova_page_hidden() != 0; }

void TellPageOfFrame(std::uint64_t frame, Display const& display)
{
    // A double holds whole frame numbers exactly up to 2^53.
    kestova_tell_frame(static_cast<double>(frame), display.screen().data(), display.colors_vga6().data());
    auto const& input = display.input();
    // Left is 1, middle 2 and right 4, so left and right together give 5. The DOM's own buttons
    // mask has middle and right the other way round.
    int const buttons = input.button_down(MouseButton::Left) | input.button_down(MouseButton::Middle) << 1
        | input.button_down(MouseButton::Right) << 2;
    kestova_tell_mouse(input.mouse().x, input.mouse().y, buttons);
}

void TellPageOfEnd() { kestova_tell_end(); }

PageSleeper::PageSleeper()
    : m_margin(kTimerMargin)
{
}

void PageSleeper::sleep_until(PageClock::time_point deadline, bool precise, std::function<bool()> const& interrupted)
{
    for (;;) {
        // Asked before the clock is read, so a wait whose deadline has already passed still looks
        // once for events.
        if (interrupted && interrupted())
            return;
        auto const now = PageClock::now();
        if (now >= deadline)
            return;
        // A precise wait aims short of the deadline by the margin. With 50 ms to go and a margin
        // of 2 ms it sleeps towards 48 ms in slices of at most 16 ms, then spins the rest.
        auto const wake = precise ? deadline - m_margin.margin() : deadline;
        auto const slice = std::min<PageClock::duration>(wake - now, kSleepSlice);
        auto const slice_ms = std::chrono::duration_cast<std::chrono::milliseconds>(slice).count();
        // Also taken when the wake time has already passed and the slice is negative, which must
        // not reach the unsigned cast below.
        if (slice_ms < 1)
            break;
        emscripten_sleep(static_cast<unsigned>(slice_ms));
        // Only a slice shorter than the full one teaches the margin, as it is the one that aims at
        // the wake time itself.
        if (slice_ms < std::chrono::duration_cast<std::chrono::milliseconds>(kSleepSlice).count())
            m_margin.note_wake(now + slice, PageClock::now());
    }
    // The last moments spun: no timer wakes that precisely.
    while (PageClock::now() < deadline)
        if (interrupted && interrupted())
            return;
}

void ListenToPage() { kestova_listen(); }

std::optional<PageEvent> NextPageEvent()
{
    // The order and count match the values array in kestova_take_event; a number added there needs
    // room here, or it is written past the end.
    double numbers[13] = {};
    char text[160] = {}; // a command and the text of the go-to field (32 characters, in UTF-8)
    // Text that does not fit is cut to the buffer, its closing zero included.
    int const type = kestova_take_event(numbers, text, sizeof text);
    if (type == 0)
        return std::nullopt;
    bool const down = numbers[0] != 0;
    PageEvent event { PageEvent::Type::Command, {}, {}, 0, numbers[2] != 0, numbers[3] != 0, numbers[4] != 0 };
    // The numbers are those the listeners queue: 1 key, 2 typed character, 3 mouse, 4 command.
    switch (type) {
    case 1: {
        event.type = PageEvent::Type::Key;
        event.input = KeyEventFromDom(text, down, numbers[1] != 0);
        break;
    }
    case 2:
        event.type = PageEvent::Type::Text;
        event.input.type = InputEvent::Type::Text;
        event.input.character = static_cast<char32_t>(numbers[5]);
        break;
    case 3: {
        event.type = PageEvent::Type::Mouse;
        int const kind = static_cast<int>(numbers[6]);
        event.input.type = kind == 0 ? InputEvent::Type::MouseMove : kind == 1 ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
        event.input.button = ButtonOf(static_cast<int>(numbers[7]));
        double const width = numbers[10], height = numbers[11];
        // The position is scaled from the canvas's box to 5120 x 3200: x 320 in a box 640 wide
        // becomes 2560. A box without size would divide by zero, so the position then keeps its
        // default.
        OutputRect const rect { 0, 0, kWidth * kOutputScale, kHeight * kOutputScale };
        if (width > 0 && height > 0)
            event.input.at = OutputToPicture(rect, numbers[8] * rect.width / width, numbers[9] * rect.height / height);
        break;
    }
    default:
        event.command = text;
        event.value = numbers[12];
        break;
    }
    return event;
}

}
