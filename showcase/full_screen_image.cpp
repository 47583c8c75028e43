#include "kestova/pages/block_copy.h"
#include "kestova/pages/image_block.h"
#include "showcase/showcase.h"

namespace kestova::showcase {

void CopyFullScreenImage(std::vector<std::uint16_t> const& image, Page& page)
{
    ConstByteLocation const pixels { BytesOf(image), kImageHeaderBytes };
    // The script trusts the archive to hold 320 x 200 pictures; a smaller one must not make
    // the copy read past the array, nor leave a stale picture around what it holds.
    if (pixels.available() < kPictureBytes)
        ClearPage(page);
    std::uint16_t const words = kPictureWords;
    CopyWords(pixels, StartOf(page), words);
}

}
