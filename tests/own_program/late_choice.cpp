// A program that chooses its display after the mode switch has made it: the choice changes
// nothing, and the program is told so.
#include <kestova.h>

int main()
{
    using namespace kestova;
    platform::SetDisplayMode(13);
    platform::ChooseDisplay(platform::DisplayChoice::Window);
    FillRectangle(ByteLocation { platform::Screen() }, 0, 0, kWidth, kHeight, Color::LightRed);
    platform::EndProgram();
}
