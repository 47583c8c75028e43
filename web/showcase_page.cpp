// The showcase on a web page: the script played on the page's canvas (platform/browser_display.h)
// from the data files bundled with the page, or from files of one's own dropped onto it.
#include <emscripten.h>

#include "platform/browser_display.h"
#include "platform/host.h"
#include "showcase/showcase.h"

int main()
{
    using namespace kestova;
    static platform::BrowserDisplay display;
    platform::InstallDisplay(display);
    platform::RunProgram(showcase::RunShowcase);
    return 0;
}
