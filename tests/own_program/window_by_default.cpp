// The shortest program with a window: no display opened or installed, the picture all light
// red until a key.
#include <kestova.h>

int main()
{
    using namespace kestova;
    platform::SetDisplayMode(13);
    FillRectangle(ByteLocation { platform::Screen() }, 0, 0, kWidth, kHeight, Color::LightRed);
    WaitKey();
    platform::EndProgram();
}
