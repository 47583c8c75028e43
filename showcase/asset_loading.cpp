/*
 * Fills the six images from the archive that Entry opened, closes it, and creates the work page
 * that FlyBy and Finale draw on.
 */
#include "kestova/files/file_access.h"
#include "kestova/files/read_image.h"
#include "kestova/platform/marker.h"
#include "showcase/showcase.h"

namespace kestova::showcase {

void AssetLoading(Objects& objects)
{
    platform::AnnouncePhase("AssetLoading", "asset loading");
    std::vector<std::uint16_t>* images[] = { &objects.Image1, &objects.Image2, &objects.Image3, &objects.Image4, &objects.Image5, &objects.Image6 };
    for (std::uint16_t n = 1; n <= 6; ++n) {
        // Archive numbers start at 1, the array at 0: number 6 goes to images[5], Image6.
        auto& image = *images[n - 1];
        image.assign(2, 0);
        std::uint16_t const image_number = n;
        ReadImage(image, objects.ArchiveHandle, image_number);
    }
    FileClose(objects.ArchiveHandle);
    objects.WorkPage = std::make_unique<Page>();
}

}
