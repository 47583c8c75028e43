/*
 * Passes each mouse query to the input object from platform::TakeInput, keeping no state of its
 * own.
 */
#include "kestova/input/mouse.h"

#include "kestova/platform/bios.h"

namespace kestova {

PicturePoint MousePosition() { return platform::TakeInput().mouse(); }

bool MouseButtonDown(MouseButton button) { return platform::TakeInput().button_down(button); }

bool MouseClicked() { return platform::TakeInput().clicked(); }

MouseClick ReadClick() { return platform::TakeInput().read_click(); }

}
