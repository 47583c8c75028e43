/*
 * Answers keyboard queries from the input object that platform::TakeInput returns, called afresh
 * each time.
 */
#include "kestova/input/keyboard.h"

#include "kestova/platform/bios.h"

namespace kestova {

bool KeyDown(Key key) { return platform::TakeInput().key_down(key); }

bool KeyHit(Key key) { return platform::TakeInput().key_hit(key); }

bool KeyPressed() { return platform::TakeInput().key_pressed(); }

KeyPress ReadKey() { return platform::TakeInput().read_key(); }

KeyPress WaitKey()
{
    auto& display = platform::CurrentDisplay();
    for (;;) {
        auto& input = platform::TakeInput();
        // Tested before the quit request, so presses already queued are still delivered.
        if (input.key_pressed())
            return input.read_key();
        if (input.quit_requested())
            return {};
        // Starts a new frame before each wait.
        display.begin_frame();
        display.wait_for_input();
    }
}

}
