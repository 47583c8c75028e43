// Draws, then waits for a key in a loop of its own, with no frame: prints the key and the
// display's time when it came.
#include "scripted_input.h"

int main(int argc, char** argv)
{
    using namespace kestova;
    testing::InstallScriptFromArguments(argc, argv);
    platform::SetDisplayMode(13);
    FillRectangle(ByteLocation { platform::Screen() }, 0, 0, kWidth, kHeight, Color::LightGreen);
    while (!KeyPressed()) { }
    auto const press = ReadKey();
    std::printf("%s at %.3f s\n", std::string(KeyName(press.key)).c_str(), testing::Seconds());
    return 0;
}
