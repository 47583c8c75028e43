/*
 * Carries the face's output to the web page and the page's events back. Pictures go to the canvas
 * by a plain or a CRT path, while the view, the title and go-to answers go to callbacks on Module
 * that a page may leave out. The constructor starts the page's listeners; next_event then takes
 * what they queued, one at a time, and translates it. wait_until sleeps between events and returns
 * early when the page is hidden or shown, so that next_event can report the change.
 */
#include "kestova/platform/browser/browser_face.h"

#include <emscripten.h>

#include <chrono>
#include <utility>

namespace kestova::platform {

namespace {

using namespace std::chrono_literals;

// Hidden pages have their timers slowed to a second or more: a wait looks this often.
constexpr unsigned kHiddenSliceMs = 100;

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

std::string Utf8(char32_t character)
{
    // The length follows the code point's size. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80
    // | 2 and 0x80 | 0x2C give E2 82 AC.
    std::string text;
    auto const c = static_cast<std::uint32_t>(character);
    auto const byte = [&](std::uint32_t value) { text += static_cast<char>(value); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
    }
    return text;
}

// The page's event as the face's; none for one that stays the page's.
std::optional<FaceEvent> Translate(PageEvent const& page)
{
    FaceEvent event { FaceEvent::Type::Key, page.input };
    switch (page.type) {
    case PageEvent::Type::Key:
        // Only presses are dropped. A release passes even with Ctrl or Alt held, so a key pressed
        // before the modifier does not stay down.
        if (page.input.type == InputEvent::Type::KeyDown && (page.ctrl || page.alt))
            return std::nullopt;
        event.ctrl = page.ctrl;
        event.shift = page.shift;
        event.alt = page.alt;
        break;
    case PageEvent::Type::Text:
        event.type = FaceEvent::Type::Text;
        event.text = Utf8(page.input.character);
        break;
    case PageEvent::Type::Mouse:
        // A press and a release both become Button; which of the two it was stays in the copied
        // input.
        event.type = page.input.type == InputEvent::Type::MouseMove ? FaceEvent::Type::PointerMove : FaceEvent::Type::Button;
        event.at = page.input.at;
        event.x = page.input.at.x + 0.5;
        event.y = page.input.at.y + 0.5;
        break;
    case PageEvent::Type::Command: {
        // A text value (a marker's name, the go-to field's) comes after the name, from a line break.
        event.type = FaceEvent::Type::Request;
        event.text = page.command;
        // The value is copied before the name is cut: "SeekMarker\nintro" gives text "SeekMarker"
        // and value_text "intro".
        if (auto const line = event.text.find('\n'); line != std::string::npos) {
            event.value_text = event.text.substr(line + 1);
            event.text.resize(line);
        }
        event.value = page.value;
        if (event.text == "Resize")
            event.type = FaceEvent::Type::Resize;
        break;
    }
    }
    return event;
}

}

BrowserFace::BrowserFace() { ListenToPage(); }

void BrowserFace::set_picture(Display const& display, bool crt)
{
    m_crt_on = crt;
    if (crt)
        m_crt.put(display);
    else
        m_picture.put(display);
}

void BrowserFace::set_picture_argb(Display const& /*display*/, std::span<std::uint32_t const> argb)
{
    m_crt_on = false;
    m_picture.put_argb(argb);
}

void BrowserFace::describe(std::string const& json) { kestova_tell_view(json.c_str()); }

void BrowserFace::answer(std::string const& message) { kestova_tell_go_to(message.c_str()); }

void BrowserFace::set_title(std::string const& title) { kestova_tell_title(title.c_str()); }

std::optional<FaceEvent> BrowserFace::next_event()
{
    // A change of visibility goes ahead of queued events and is reported once, since m_hidden
    // keeps the state last told.
    if (bool const hidden = PageHidden(); hidden != m_hidden) {
        m_hidden = hidden;
        return FaceEvent { hidden ? FaceEvent::Type::Hidden : FaceEvent::Type::Shown };
    }
    // Events that stay the page's are skipped here, so an empty result means the queue is drained,
    // not that one event was dropped.
    while (auto const page = NextPageEvent())
        if (auto event = Translate(*page))
            return event;
    return std::nullopt;
}

void BrowserFace::wait_until(Clock::time_point deadline, bool precise, std::function<bool(bool)> const& woken)
{
    if (woken(false))
        return;
    // Even a precise wait may end up to a slice or more late here. Being shown again ends it
    // before the deadline.
    if (PageHidden()) {
        while (PageHidden() && PageClock::now() < deadline && !woken(false))
            emscripten_sleep(kHiddenSliceMs);
        return;
    }
    m_sleeper.sleep_until(deadline, precise, [&] { return woken(true) || PageHidden(); });
}

}
