// figures: a dragon from the shipped archive over its valley, moved with the arrow keys or
// dragged with the mouse; number keys 1 to 9 bring the scene back in with a transition of
// their choice; Escape ends it.
#include <algorithm>
#include <memory>
#include <vector>

#include <kestova.h>

namespace kestova::examples {

namespace {

using Image = std::vector<std::uint16_t>;

constexpr std::uint16_t kBackdrop = 6, kFigure = 5;
constexpr int kStep = 2; // pixels a refresh while an arrow key is held

struct Scene {
    Image backdrop, figure;
    int x = 140, y = 70;
    std::uint8_t ink = Color::White, paper = Color::Black;
};

// The entry of the colour table nearest to (red, green, blue): the archive's pictures bring a
// table of their own.
std::uint8_t Nearest(int red, int green, int blue)
{
    std::uint8_t best = 0;
    int best_distance = 1 << 30;
    for (std::uint16_t i = 0; i < 256; ++i) {
        std::uint16_t r = 0, g = 0, b = 0;
        GetColor(i, r, g, b);
        int const distance = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        if (distance < best_distance)
            best = static_cast<std::uint8_t>(i), best_distance = distance;
    }
    return best;
}

bool ReadImages(Scene& scene)
{
    static constexpr std::uint8_t kArchive[] = "KESTOVA.KVX";
    std::uint16_t handle = 0;
    std::uint32_t length = 0;
    FileOpen(ConstByteLocation { kArchive }, handle, length);
    if (handle == 0)
        return false;
    scene.backdrop.assign(2, 0);
    scene.figure.assign(2, 0);
    ReadImage(scene.backdrop, handle, kBackdrop);
    ReadImage(scene.figure, handle, kFigure);
    FileClose(handle);
    return ReadImageSize(ConstByteLocation { BytesOf(scene.figure) }).width > 0;
}

void Compose(Scene const& scene, Page& page)
{
    auto const pixels = BytesOf(scene.backdrop);
    std::uint16_t const words = kPictureWords;
    CopyWords(ConstByteLocation { pixels, kImageHeaderBytes }, StartOf(page), words);
    std::int16_t const x = static_cast<std::int16_t>(scene.x), y = static_cast<std::int16_t>(scene.y);
    PutTransparent(ConstByteLocation { BytesOf(scene.figure) }, StartOf(page), x, y);
    DrawText(StartOf(page), 4, 2, "\u2190\u2191\u2192\u2193/drag move  1-9 transition  Esc end", scene.ink, scene.paper);
}

void Transition(int number, Page const& page)
{
    void (*const transitions[])(Page const&) = { BoxGrow, SlideLeft, SlideUp, PushRight, RevealDown, WipeRowsInward4,
        WipeColumnsOutward2, WipeColumnsInward8, [](Page const& p) { ShakeHorizontal(p, 2); } };
    transitions[number - 1](page);
}

}

void Figures()
{
    platform::SetDisplayMode(13);
    LoadPaletteFile("shade.ary");
    Scene scene;
    if (!ReadImages(scene)) {
        DrawText(ByteLocation { platform::Screen() }, 8, 96, "KESTOVA.KVX is missing: run with -C FOLDER", Color::LightRed);
        WaitKey();
        platform::EndProgramWithStatus(1);
    }
    scene.ink = Nearest(63, 63, 63);
    scene.paper = Nearest(0, 0, 0);
    auto const size = ReadImageSize(ConstByteLocation { BytesOf(scene.figure) });
    auto page = std::make_unique<Page>();
    Compose(scene, *page);
    BoxGrow(*page);

    while (!QuitRequested()) {
        // Keys: Escape ends, a digit plays its transition onto the scene as it is now.
        while (auto const press = ReadKey()) {
            if (press.key == Key::Escape)
                platform::EndProgram();
            if (press.character >= '1' && press.character <= '9') {
                ClearPage(*page);
                PageToScreen(*page);
                Compose(scene, *page);
                Transition(static_cast<int>(press.character - '0'), *page);
            }
        }
        // Held arrows move the figure; a held mouse button puts its centre under the pointer.
        scene.x += kStep * (KeyDown(Key::Right) - KeyDown(Key::Left));
        scene.y += kStep * (KeyDown(Key::Down) - KeyDown(Key::Up));
        if (MouseButtonDown(MouseButton::Left)) {
            auto const at = MousePosition();
            scene.x = at.x - size.width / 2;
            scene.y = at.y - size.height / 2;
        }
        scene.x = std::clamp(scene.x, -size.width / 2, kWidth - size.width / 2);
        scene.y = std::clamp(scene.y, -size.height / 2, kHeight - size.height / 2);
        Compose(scene, *page);
        PageToScreen(*page);
        WaitRetrace();
    }
    platform::EndProgram();
}

}

#ifndef KESTOVA_EXAMPLE_BODY_ONLY
#include "example_main.h"

int main(int argc, char** argv) { return kestova::examples::RunExample("figures", argc, argv, kestova::examples::Figures); }
#endif
