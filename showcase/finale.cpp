/*
 * Plays the closing scenes and then ends the program itself. It needs Image1 and Image5 still
 * loaded, which FlyBy leaves alone, and both the work and snapshot pages allocated. The snapshot
 * page takes the rows of figures, so the picture on the work page survives to be shown again and
 * recoloured.
 */
#include "kestova/pages/block_copy.h"
#include "kestova/pages/color_substitution.h"
#include "kestova/pages/image_block.h"
#include "kestova/palette/palette_registers.h"
#include "kestova/platform/bios.h"
#include "kestova/platform/host.h"
#include "kestova/platform/marker.h"
#include "showcase/showcase.h"

namespace kestova::showcase {

namespace {

void pause(std::uint32_t duration_us) { Delay(duration_us); }

// Five copies along row 40; neighbouring copies overlap.
template<typename Put>
void row_of_five(std::vector<std::uint16_t> const& image, Page& frame, Put put)
{
    // x runs through -20, 40, 100, 160 and 220.
    for (std::int16_t x = -20; x <= 220; x = static_cast<std::int16_t>(x + 60)) {
        std::int16_t const y = 40;
        put(ConstByteLocation { BytesOf(image) }, StartOf(frame), x, y);
    }
}

}

void Finale(Objects& objects)
{
    platform::AnnouncePhase("Finale", "finale");
    Page& work = *objects.WorkPage;
    Page& snapshot = *objects.SnapshotPage;

    Play(Transition::BoxGrow, work);
    pause(3'000'000);

    // Sized beforehand, as MirrorImage gets a view of the bytes and cannot grow the vector.
    objects.MirroredImage5.assign(objects.Image5.size(), 0);
    MirrorImage(ConstByteLocation { BytesOf(objects.Image5) }, ByteLocation { BytesOf(objects.MirroredImage5) });

    // PutTransparent stacks each copy over the ones to its left; PutBehind, on a cleared page,
    // behind them.
    for (int repetition = 0; repetition < 2; ++repetition) {
        ClearPage(snapshot);
        row_of_five(objects.Image5, snapshot, PutTransparent);
        Play(Transition::BoxGrow, snapshot);
        pause(2'000'000);
        ClearPage(snapshot);
        row_of_five(objects.MirroredImage5, snapshot, PutBehind);
        Play(Transition::BoxGrow, snapshot);
        pause(2'000'000);
    }

    // Two quarter views of Image1 drawn on the screen itself, cut at its edges.
    Play(Transition::BoxGrow, work);
    platform::ClearScreen();
    ByteLocation const screen { platform::Screen(), 0 };
    // With a 320 x 200 image, this leaves its lower right part in screen columns 0 to 160 and rows
    // 0 to 100; the second copy starts at (160, 100).
    std::int16_t x = -159, y = -99;
    PutTransparent(ConstByteLocation { BytesOf(objects.Image1) }, screen, x, y);
    x = 160;
    y = 100;
    PutTransparent(ConstByteLocation { BytesOf(objects.Image1) }, screen, x, y);
    pause(2'000'000);

    Play(Transition::BoxGrow, work);
    std::uint16_t low = 32, high = 47, old_color = 95, new_color = 38;
    std::int16_t amount = 64;
    // Shifting comes before replacing: 38 lies within 32 to 47, so pixels turned from 95 to 38
    // first would be shifted on to 102. The range lands on 96 to 111, which the next round moves
    // to 192 to 207, while 38 goes on to 75.
    ShiftColorRange(work, low, high, amount);
    ReplaceColor(work, old_color, new_color);
    Play(Transition::BoxShrink, work);
    low = 96;
    high = 111;
    amount = 96;
    old_color = 38;
    new_color = 75;
    ShiftColorRange(work, low, high, amount);
    ReplaceColor(work, old_color, new_color);
    Play(Transition::BoxGrow, work);
    pause(3'000'000);

    // Entry 0, the background, takes the colour of entry 75.
    std::uint16_t red = 0, green = 0, blue = 0;
    std::uint16_t const source = 75, background = 0;
    GetColor(source, red, green, blue);
    // No page is copied after this; the palette entry alone recolours what is on the screen.
    SetColor(background, red, green, blue);
    pause(3'000'000);

    platform::EndProgram();
}

}
