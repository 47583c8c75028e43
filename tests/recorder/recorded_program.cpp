// A program of one's own for the recorder's --exec tests. What it does is named by its first
// argument:
//   play [STATUS]   marks two phases, draws, waits for a key, draws what the key typed and
//                   returns STATUS from main (no EndProgram)
//   crash           presents a frame, then aborts
//   garbage         writes bytes that are no frame stream into the recorder's descriptor
//   early           draws before the mode switch and shows it for two frames
//   pause           presents 40 frames, then waits for a signal
//   fork PIDFILE    presents a frame, starts a process that keeps the frame stream open and
//                   ignores SIGTERM (its id in PIDFILE), and returns 0
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    if (what == "pause") {
        for (int i = 0; i < 40; ++i) {
            FillRectangle(screen, i, 10, 1, 10, Color::White);
            Delay(20000);
        }
        ::pause();
        return 0;
    }
    if (what == "fork" && argc > 2) {
        FillRectangle(screen, 10, 10, 100, 50, Color::Blue);
        Delay(20000);
        std::signal(SIGTERM, SIG_IGN); // before the fork, so that the process never takes it
        pid_t const kept = ::fork();
        if (kept == 0)
            for (;;)
                ::pause();
        std::ofstream(argv[2]) << kept << "\n";
        return 0;
    }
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
