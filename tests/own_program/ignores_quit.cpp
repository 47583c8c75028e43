// A frame loop that reads keys but never asks whether to quit; prints the display's time when
// the process ends, however it ends.
#include "scripted_input.h"

int main(int argc, char** argv)
{
    using namespace kestova;
    testing::InstallScriptFromArguments(argc, argv);
    std::atexit([] { std::printf("ended at %.3f s\n", testing::Seconds()); });
    platform::SetDisplayMode(13);
    for (;;) {
        while (KeyPressed())
            ReadKey();
        WaitRetrace();
    }
}
