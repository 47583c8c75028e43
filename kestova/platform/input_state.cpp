/*
 * Keeps the state of keyboard and mouse that the display's events build up. feed updates the held
 * and hit keys, the buttons and the mouse position, and fills two bounded queues that read_key and
 * read_click empty from the front. m_text_target carries over from one event to the next and tells
 * where a following Text event belongs.
 */
#include "kestova/platform/input_state.h"

#include <algorithm>

#include "kestova/platform/geometry.h"

namespace kestova::platform {

namespace {

// Keys that only change what others type: held, but never queued as presses of their own.
bool IsModifier(Key key)
{
    switch (key) {
    case Key::LeftShift:
    case Key::RightShift:
    case Key::LeftCtrl:
    case Key::RightCtrl:
    case Key::LeftAlt:
    case Key::RightAlt:
    case Key::CapsLock:
        return true;
    default:
        return false;
    }
}

PicturePoint Clamped(PicturePoint at)
{
    return { std::clamp(at.x, 0, kWidth - 1), std::clamp(at.y, 0, kHeight - 1) };
}

}

bool InputState::queue_press(KeyPress press)
{
    // The hook sees the press first; one it takes is not queued, and false tells feed to drop the
    // text that belongs to it.
    if (m_key_hook && m_key_hook(press))
        return false;
    // A full queue gives up its oldest press, so the newest input is kept.
    if (m_presses.size() == kQueueLimit)
        m_presses.pop_front();
    m_presses.push_back(press);
    return true;
}

void InputState::feed(InputEvent const& event)
{
    auto const key_index = static_cast<std::size_t>(event.key);
    switch (event.type) {
    case InputEvent::Type::KeyDown:
        // Set before queue_press runs the hook, so the flag already describes the press that the
        // hook is given.
        m_press_repeats = event.repeat;
        if (event.key != Key::None && key_index < kKeyCount) {
            m_held.set(key_index);
            // Repeats keep a key held but do not count as a new hit.
            if (!event.repeat)
                m_hit.set(key_index);
        }
        if (IsModifier(event.key)) {
            m_text_target = TextTarget::OwnPress;
            break;
        }
        // A display that sends text apart from the key sends it right after the key.
        if (!queue_press({ event.key, event.character }))
            m_text_target = TextTarget::Dropped;
        else
            m_text_target = event.character == 0 ? TextTarget::LastPress : TextTarget::OwnPress;
        break;
    case InputEvent::Type::KeyUp:
        if (event.key != Key::None && key_index < kKeyCount)
            m_held.reset(key_index);
        m_text_target = TextTarget::OwnPress;
        break;
    case InputEvent::Type::Text:
        if (m_text_target == TextTarget::LastPress && !m_presses.empty()) {
            // The press was queued without a character, so the hook has seen it once already. It
            // now sees it complete and can still take it back out of the queue.
            m_presses.back().character = event.character;
            if (m_key_hook && m_key_hook(m_presses.back()))
                m_presses.pop_back();
        } else if (m_text_target == TextTarget::OwnPress)
            queue_press({ Key::None, event.character });
        // One press takes one text; a further Text event becomes a press of its own with
        // Key::None.
        m_text_target = TextTarget::OwnPress;
        break;
    case InputEvent::Type::MouseMove:
        m_mouse = Clamped(event.at);
        break;
    case InputEvent::Type::ButtonDown:
        m_mouse = Clamped(event.at);
        if (static_cast<std::size_t>(event.button) < kMouseButtonCount) {
            m_buttons.set(static_cast<std::size_t>(event.button));
            if (m_clicks.size() == kQueueLimit)
                m_clicks.pop_front();
            m_clicks.push_back({ event.button, m_mouse, true });
        }
        break;
    case InputEvent::Type::ButtonUp:
        m_mouse = Clamped(event.at);
        if (static_cast<std::size_t>(event.button) < kMouseButtonCount)
            m_buttons.reset(static_cast<std::size_t>(event.button));
        break;
    case InputEvent::Type::Quit:
        m_quit = true;
        break;
    }
}

KeyPress InputState::read_key()
{
    if (m_presses.empty())
        return {};
    KeyPress const press = m_presses.front();
    m_presses.pop_front();
    // The press just removed may be the one still waiting for its text. Text that arrives later is
    // then queued by itself and not written onto another press.
    m_text_target = TextTarget::OwnPress;
    return press;
}

MouseClick InputState::read_click()
{
    if (m_clicks.empty())
        return {};
    MouseClick const click = m_clicks.front();
    m_clicks.pop_front();
    return click;
}

void InputState::reset()
{
    // The key hook stays in place; input already queued is discarded.
    m_held.reset();
    m_hit.reset();
    m_buttons.reset();
    m_mouse = {};
    m_presses.clear();
    m_clicks.clear();
    m_text_target = TextTarget::OwnPress;
    m_quit = false;
}

}
