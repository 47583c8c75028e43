#include "showcase/window_keys.h"

namespace kestova::showcase {

void BindWindowKeys(platform::Display& display)
{
    display.input().set_key_hook([&display](KeyPress const& press) {
        switch (press.key) {
        case Key::Escape:
        case Key::Q:
            display.request_stop(0);
            return true;
        default:
            return false;
        }
    });
}

}
