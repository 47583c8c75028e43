/*
 * Wipes between full-screen pictures, then animates a figure across Image6 and leaves Image2
 * standing there. Each frame is composed on the work page and copied to the screen whole, so the
 * erasing in between is not seen.
 */
#include "kestova/pages/block_copy.h"
#include "kestova/pages/image_block.h"
#include "kestova/palette/palette_registers.h"
#include "kestova/platform/marker.h"
#include "showcase/showcase.h"

namespace kestova::showcase {

namespace {

void put(std::vector<std::uint16_t> const& image, Page& page, int x, int y)
{
    auto const column = static_cast<std::int16_t>(x), row = static_cast<std::int16_t>(y);
    PutTransparent(ConstByteLocation { BytesOf(image) }, StartOf(page), column, row);
}

void pause(std::uint32_t duration_us) { Delay(duration_us); }

// Swapping with an empty temporary frees the storage, which clear() would keep.
void release(std::vector<std::uint16_t>& image) { std::vector<std::uint16_t>().swap(image); }

}

void FlyBy(Objects& objects)
{
    platform::AnnouncePhase("FlyBy", "fly-by");
    Page& work = *objects.WorkPage;

    CopyFullScreenImage(objects.Image1, work);
    Play(Transition::WipeColumnsOutward1, work);
    pause(1'000'000);
    CopyFullScreenImage(objects.Image6, work);
    // The work page already holds Image6 here, ready for the wipe that follows.
    Play(Transition::WipeColumnsInward1, *objects.StripePage);
    Play(Transition::WipeColumnsOutward1, work);

    // Seven passes of four frames, right to left at row 40; each frame is the clean backdrop
    // with one figure on it, shown with one whole-page copy.
    for (int x = 310; x >= 130; x -= 30) {
        pause(100'000);
        put(objects.Image5, work, x, 40);
        PageToScreen(work);
        pause(100'000);
        CopyFullScreenImage(objects.Image6, work);
        put(objects.Image3, work, x - 5, 40);
        PageToScreen(work);
        pause(100'000);
        CopyFullScreenImage(objects.Image6, work);
        put(objects.Image4, work, x - 15, 40);
        PageToScreen(work);
        pause(100'000);
        CopyFullScreenImage(objects.Image6, work);
        put(objects.Image3, work, x - 20, 40);
        PageToScreen(work);
        // Cleans the page but not the screen, for the next pass or for Image2 after the last.
        CopyFullScreenImage(objects.Image6, work);
    }

    release(objects.Image3);
    release(objects.Image4);
    put(objects.Image2, work, 115, 40);
    release(objects.Image2);
    PageToScreen(work);
}

}
