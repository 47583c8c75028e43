// Reads no input: 90 pauses of a second, then the end.
#include "scripted_input.h"

int main(int argc, char** argv)
{
    using namespace kestova;
    testing::InstallScriptFromArguments(argc, argv);
    platform::SetDisplayMode(13);
    for (std::uint32_t second = 0; second < 90; ++second) {
        PutPixel(ByteLocation { platform::Screen() }, static_cast<int>(second), 100, Color::White);
        std::uint32_t const pause_us = 1'000'000;
        Delay(pause_us);
    }
    std::printf("shown %.3f s\n", testing::Seconds());
    platform::EndProgram();
}
