// A sunset page, a figure put into it, a box transition, then one colour-table entry changed.
// Run with --headless to play it on the virtual clock and print what a viewer would have seen.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <kestova.h>
#ifdef HAVE_WINDOW
#include <platform/window_display.h>
#endif

using namespace kestova;

static void play()
{
    std::uint16_t const mode = 13;
    platform::SetDisplayMode(mode);

    // Entries 1..63: a ramp from deep blue to orange; entry 64: the figure's colour.
    for (std::uint16_t i = 1; i < 64; ++i) {
        std::uint16_t const red = i, green = static_cast<std::uint16_t>(i / 3), blue = static_cast<std::uint16_t>(63 - i);
        SetColor(i, red, green, blue);
    }
    std::uint16_t const figure_color = 64, white = 63;
    SetColor(figure_color, white, white, white);

    // The page: one colour per row pair, filled by words.
    auto page = std::make_unique<Page>();
    for (int y = 0; y < kHeight; ++y) {
        auto const shade = static_cast<std::uint16_t>(1 + y * 62 / (kHeight - 1));
        std::uint16_t const word = static_cast<std::uint16_t>(shade | shade << 8), words = kRowWords;
        FillWords(ByteLocation { *page, RowOffset(y) }, word, words);
    }

    // A 24 x 24 diamond as an image block: width in bits, height, then the pixels; 0 is clear.
    int const size = 24;
    std::vector<std::uint8_t> block(kImageHeaderBytes + size * size, 0);
    block[0] = static_cast<std::uint8_t>((size * 8) & 0xFF);
    block[1] = static_cast<std::uint8_t>((size * 8) >> 8);
    block[2] = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::abs(x - size / 2) + std::abs(y - size / 2) < size / 2)
                block[kImageHeaderBytes + static_cast<std::size_t>(y * size + x)] = static_cast<std::uint8_t>(figure_color);
    std::int16_t const x = 148, y = 60;
    PutTransparent(ConstByteLocation { block }, StartOf(*page), x, y);

    BoxGrow(*page);
    Delay(1'000'000);

    // Recolour the figure without touching a pixel.
    std::uint16_t const gold_red = 63, gold_green = 50, gold_blue = 10;
    SetColor(figure_color, gold_red, gold_green, gold_blue);
    Delay(1'000'000);
    platform::EndProgram();
}

int main(int argc, char** argv)
{
    bool const headless = argc > 1 && std::string(argv[1]) == "--headless";
    platform::HeadlessDisplay recorder;
    std::size_t frames = 0;
    recorder.add_observer([&](platform::Frame const&) { ++frames; });
    platform::InstallDisplay(recorder);
#ifdef HAVE_WINDOW
    std::unique_ptr<platform::WindowDisplay> window;
    if (!headless) {
        std::string error;
        window = platform::WindowDisplay::Open("kestova example", error);
        if (window)
            platform::InstallDisplay(*window);
        else
            std::fprintf(stderr, "kestova-example: no display (%s); playing headless\n", error.c_str());
    }
#endif
    int status = platform::RunProgram(play);
    if (frames)
        std::printf("%zu frames, %.3f s of picture\n", frames, recorder.elapsed_seconds());
    return status;
}
