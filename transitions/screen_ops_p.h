// Private to transitions/: the byte-run operations every transition is built from. Offsets and
// lengths are in bytes of the picture layout; callers compute them from fixed geometry, so a
// run outside the picture is a programming error (asserted), never input from a file.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>

#include "pages/geometry.h"
#include "platform/display.h"

namespace kestova::transitions_p {

using platform::ScreenBuffer;

inline bool InPicture(std::size_t offset, std::size_t bytes)
{
    return offset <= kPictureBytes && bytes <= kPictureBytes - offset;
}

// Page bytes [from, from + bytes) onto screen bytes [to, to + bytes), ascending.
inline void CopyToScreen(Page const& page, std::size_t from, ScreenBuffer& screen, std::size_t to, std::size_t bytes)
{
    assert(InPicture(from, bytes) && InPicture(to, bytes));
    std::memcpy(screen.data() + to, page.data() + from, bytes);
}

// The same run of the page onto the same place of the screen.
inline void CopyInPlace(Page const& page, ScreenBuffer& screen, std::size_t offset, std::size_t bytes)
{
    CopyToScreen(page, offset, screen, offset, bytes);
}

// An overlapping move within the screen, with the result of reading the whole source first.
inline void MoveWithinScreen(ScreenBuffer& screen, std::size_t from, std::size_t to, std::size_t bytes)
{
    assert(InPicture(from, bytes) && InPicture(to, bytes));
    std::memmove(screen.data() + to, screen.data() + from, bytes);
}

// Screen bytes [offset, offset + bytes) become colour 0.
inline void ClearOnScreen(ScreenBuffer& screen, std::size_t offset, std::size_t bytes)
{
    assert(InPicture(offset, bytes));
    std::memset(screen.data() + offset, 0, bytes);
}

}
