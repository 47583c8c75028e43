// A program of one's own for the recorder's --exec tests. What it does is named by its first
// argument:
//   play [STATUS]   marks two phases, draws, waits for a key, draws what the key typed and
//                   returns STATUS from main (no EndProgram)
//   crash           presents a frame, then aborts
//   garbage         writes bytes that are no frame stream into the recorder's descriptor
//   early           draws before the mode switch and shows it for two frames
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <kestova.h>

int main(int argc, char** argv)
{
    using namespace kestova;
    std::string const what = argc > 1 ? argv[1] : "play";
    if (what == "garbage") {
        if (char const* fd = std::getenv("KESTOVA_RECORD_FD")) {
            [[maybe_unused]] auto const written = ::write(std::atoi(fd), "GIF89a", 6);
        }
        std::uint32_t const pause = 1000;
        Delay(pause);
        return 0;
    }
    if (what == "early") {
        FillRectangle(ByteLocation { platform::Screen() }, 10, 10, 100, 50, Color::Blue);
        std::uint32_t const pause = 1000;
        Delay(pause);
        Delay(pause);
        return 0;
    }
    platform::SetDisplayMode(13);
    ByteLocation const screen { platform::Screen() };
    platform::AnnouncePhase("Title", "the title");
    FillRectangle(screen, 10, 10, 100, 50, Color::Blue);
    std::uint32_t const pause = 250000;
    Delay(pause);
    if (what == "crash")
        std::abort();
    platform::AnnouncePhase("Answer", "the answer");
    KeyPress const key = WaitKey();
    DrawText(screen, 10, 80, std::string("typed ") + static_cast<char>(key.character), Color::White);
    Delay(pause);
    std::puts("played"); // on standard output, which may be the recorder's trace
    return argc > 2 ? std::atoi(argv[2]) : 0;
}
