// One of the example programs (examples/) on a web page: the same body as the native program,
// on the page's canvas, with the page's keys and mouse. KESTOVA_EXAMPLE names its body.
#include "kestova/platform/browser/browser_display.h"
#include "kestova/platform/host.h"

namespace kestova::examples {
void KESTOVA_EXAMPLE();
}

int main()
{
    using namespace kestova;
    static platform::BrowserDisplay display;
    platform::InstallDisplay(display);
    platform::RunProgram(examples::KESTOVA_EXAMPLE);
    return 0;
}
