// One of the example programs (examples/) on a web page: the same body as the native program,
// on the page's canvas, with the page's keys and mouse, played by the player as the window plays
// it; the page's bar and buttons work the run. KESTOVA_EXAMPLE names its body.
#include "kestova/platform/host.h"
#include "kestova/player/face/page_player.h"

namespace kestova::examples {
void KESTOVA_EXAMPLE();
}

int main()
{
    using namespace kestova;
    static auto const run = player::OpenPagePlayer("kestova " KESTOVA_EXAMPLE_NAME);
    platform::InstallDisplay(*run);
    // Played by the run itself, so a step or a seek back plays the program again up to there.
    run->run(examples::KESTOVA_EXAMPLE);
    return 0;
}
