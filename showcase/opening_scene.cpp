/*
 * Draws a ramp of coloured stripes behind a blacked-out colour table, then loads the real table so
 * they appear all at once. The finished screen is copied into StripePage, which both later tours
 * play from.
 */
#include <string_view>

#include "kestova/files/palette_file.h"
#include "kestova/pages/block_copy.h"
#include "kestova/palette/palette_registers.h"
#include "kestova/platform/host.h"
#include "kestova/platform/marker.h"
#include "showcase/showcase.h"

namespace kestova::showcase {

void OpeningScene(Objects& objects)
{
    platform::AnnouncePhase("OpeningScene", "opening scene");
    // Black out the colour table, so the stripes are drawn unseen.
    {
        auto black = std::make_unique<PaletteBuffer>();
        black->fill(0);
        SetPalette(ConstByteLocation { *black });
    }

    // 320 one-pixel stripes ramping 32 up to 47 and back, each end colour drawn twice.
    std::int16_t color = 32;
    std::int16_t step = -1;
    for (std::int16_t x = 0; x <= 319; ++x) {
        std::int16_t const top = 0, bottom = 199;
        std::uint16_t const stripe_color = static_cast<std::uint16_t>(color);
        platform::DrawBoxOutline(x, top, x, bottom, stripe_color);
        // After each stripe the colour steps, and overshooting an end puts it back on that end: 32
        // at x 0 and 1, 47 at x 16 and 17, 32 again at x 32 and 33.
        color = static_cast<std::int16_t>(color + step);
        if (color == 31) {
            step = 1;
            color = 32;
        } else if (color == 48) {
            step = -1;
            color = 47;
        }
    }

    std::string_view const palette_name = "shade.ary";
    LoadPaletteFile(palette_name);

    objects.StripePage = std::make_unique<Page>();
    ScreenToPage(*objects.StripePage);
}

}
