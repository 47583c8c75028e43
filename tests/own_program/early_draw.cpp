// Draws and shows two frames, before any mode switch, or after one with --mode.
#include <string_view>

#include <kestova.h>

int main(int argc, char** argv)
{
    using namespace kestova;
    if (argc > 1 && std::string_view(argv[1]) == "--mode")
        platform::SetDisplayMode(13);
    FillCircle(ByteLocation { platform::Screen() }, 160, 100, 40, Color::Yellow);
    std::uint32_t const pause_us = 200'000;
    Delay(pause_us);
    Delay(pause_us);
    platform::EndProgram();
}
