// The input a display has received and not yet handed out: which keys and buttons are held
// now, where the mouse is, the queues of key presses and mouse clicks, and whether the user
// asked the program to quit. Every display owns one (Display::input()); the functions of
// input/ read it, the display feeds it.
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <deque>
#include <functional>

#include "kestova/platform/input_event.h"

namespace kestova::platform {

class InputState {
public:
    // Presses and clicks that nobody reads pile up no further than this; the oldest go first.
    static constexpr std::size_t kQueueLimit = 256;

    // Sees each key press before it is queued; returning true keeps it out of the queue. A
    // display's own keys (the player's) are bound here. A press whose text comes after it is
    // seen again once the text has come, with its character.
    using KeyHook = std::function<bool(KeyPress const&)>;
    void set_key_hook(KeyHook hook) { m_key_hook = std::move(hook); }

    void feed(InputEvent const& event);

    bool key_down(Key key) const { return key != Key::None && m_held[static_cast<std::size_t>(key)]; }
    // Whether the key went down since the frame began (not counting a held key's repeats),
    // held still or not.
    bool key_hit(Key key) const { return key != Key::None && m_hit[static_cast<std::size_t>(key)]; }
    // A frame begins: the key hits so far are forgotten.
    void start_frame() { m_hit.reset(); }
    bool shift_down() const { return key_down(Key::LeftShift) || key_down(Key::RightShift); }
    // Whether the key press last fed (the one a key hook is looking at) was repeated by a key
    // held down.
    bool press_repeats() const { return m_press_repeats; }
    // Presses of every key but Shift, Ctrl, Alt and Caps Lock, which are only held.
    bool key_pressed() const { return !m_presses.empty(); }
    // The oldest press, taken out of the queue; an empty KeyPress when there is none.
    KeyPress read_key();

    PicturePoint mouse() const { return m_mouse; }
    bool button_down(MouseButton button) const { return m_buttons[static_cast<std::size_t>(button)]; }
    bool clicked() const { return !m_clicks.empty(); }
    MouseClick read_click();

    bool quit_requested() const { return m_quit; }
    void request_quit() { m_quit = true; }

    // Set by the first read of any kind: from then on a stop request (window closed, stop
    // signal) becomes a quit request for the program to act on, instead of ending it at once.
    bool read_by_program() const { return m_read; }
    void note_read() { m_read = true; }

    // Forgets everything: keys and buttons up, queues empty, no quit request.
    void reset();

private:
    // False when the key hook kept the press.
    bool queue_press(KeyPress press);

    std::bitset<kKeyCount> m_held;
    std::bitset<kKeyCount> m_hit;
    std::bitset<kMouseButtonCount> m_buttons;
    PicturePoint m_mouse {};
    std::deque<KeyPress> m_presses;
    std::deque<MouseClick> m_clicks;
    // Where the text that follows a key press goes: into that press (which came without its
    // character), nowhere (the key hook kept the press), or a press of its own.
    enum class TextTarget : std::uint8_t { OwnPress, LastPress, Dropped };
    TextTarget m_text_target = TextTarget::OwnPress;
    bool m_quit = false;
    bool m_read = false;
    KeyHook m_key_hook;
    bool m_press_repeats = false;
};

}
