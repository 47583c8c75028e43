// A rectangle of a picture copied into an image block, to put elsewhere (a sprite cut from a
// sheet drawn on a page, the background under a sprite).
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/pages/image_block.h"
#include "kestova/pages/location.h"

namespace kestova {

// A block of the rectangle of `width` x `height` pixels with its top-left pixel at (x, y) of
// the 320 x 200 picture, cut to the picture's edges first (so its size may be less than
// asked); a rectangle with nothing inside the picture gives a 0 x 0 block. Rows that a short
// picture buffer lacks are colour 0.
ImageBlockBytes CopyImageBlock(ConstByteLocation const& picture, int x, int y, int width, int height);

}
