/*
 * Asks platform::TakeInput's input object whether quitting was requested.
 */
#include "kestova/input/quit.h"

#include "kestova/platform/bios.h"

namespace kestova {

bool QuitRequested()
{
    return platform::TakeInput().quit_requested();
}

}
