// Private to transitions/: the byte-run operations every transition is built from. Offsets and
// lengths are in bytes of the picture layout; callers compute them from fixed geometry, so a
// run outside the picture is a programming error (asserted), never input from a file.
#pragma once

#include <cstddef>

#include "pages/geometry.h"
#include "platform/display.h"

namespace kestova::transitions_p {

using platform::ScreenBuffer;

// Page bytes [from, from + bytes) onto screen bytes [to, to + bytes), ascending.
void CopyToScreen(Page const& page, std::size_t from, ScreenBuffer& screen, std::size_t to, std::size_t bytes);

// The same run of the page onto the same place of the screen.
inline void CopyInPlace(Page const& page, ScreenBuffer& screen, std::size_t offset, std::size_t bytes)
{
    CopyToScreen(page, offset, screen, offset, bytes);
}

// An overlapping move within the screen, with the result of reading the whole source first.
void MoveWithinScreen(ScreenBuffer& screen, std::size_t from, std::size_t to, std::size_t bytes);

// Screen bytes [offset, offset + bytes) become colour 0.
void ClearOnScreen(ScreenBuffer& screen, std::size_t offset, std::size_t bytes);

}
