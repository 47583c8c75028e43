/*
 * Installs a key hook that stops the display on Escape or Q and turns other presses into player
 * commands, returning true for those it used. The hook holds a reference to the display.
 */
#include "showcase/window_keys.h"

#include "platform/player/player_keys.h"

namespace kestova::showcase {

void BindWindowKeys(platform::SeekableDisplay& display)
{
    display.input().set_key_hook([&display](KeyPress const& press) {
        switch (press.key) {
        case Key::Escape:
        case Key::Q:
            display.request_stop(0);
            return true;
        default:
            break;
        }
        if (auto const command = platform::PlayerCommandFor(press, display.input().shift_down(), display.input().press_repeats())) {
            display.command(*command);
            return true;
        }
        return false;
    });
}

}
