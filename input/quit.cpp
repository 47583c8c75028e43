/*
 * Asks the platform's input on each call and keeps nothing.
 */
#include "input/quit.h"

#include "platform/bios.h"

namespace kestova {

bool QuitRequested()
{
    return platform::TakeInput().quit_requested();
}

}
