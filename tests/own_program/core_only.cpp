// A program linked with the core library alone: no window library, no display of its own. It
// runs headless; where a screen is there it says so.
#include <kestova.h>

int main()
{
    using namespace kestova;
    platform::SetDisplayMode(13);
    FillRectangle(ByteLocation { platform::Screen() }, 0, 0, kWidth, kHeight, Color::LightRed);
    WaitKey();
    platform::EndProgram();
}
