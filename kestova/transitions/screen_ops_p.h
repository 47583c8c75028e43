// Private to transitions/: the byte-run operations every transition is built from. Offsets and
// lengths are in bytes of the picture layout; callers compute them from fixed geometry, so a
// run outside the picture is a programming error (asserted), never input from a file.
//
// A run of a row or less is handled inline (transitions/short_runs_p.h); a longer run goes to the
// C library, out of line (screen_ops.cpp). A horizontal step edits every row in one pass of its
// own (transitions/row_edit_p.h).
#pragma once

#include "kestova/platform/language_standard.h"

#include <cassert>
#include <cstddef>

#include "kestova/pages/geometry.h"
#include "kestova/platform/display.h"
#include "kestova/transitions/short_runs_p.h"

namespace kestova::transitions_p {

using platform::ScreenBuffer;

[[maybe_unused]] constexpr bool InPicture(std::size_t offset, std::size_t bytes)
{
    return offset <= kPictureBytes && bytes <= kPictureBytes - offset;
}

inline constexpr std::size_t kShortRunBytes = kRowBytes;

// The C library's memcpy, memmove and memset, out of line.
void CopyLongRun(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes);
void MoveLongRun(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes);
void ClearLongRun(std::uint8_t* to, std::size_t bytes);

// Page bytes [from, from + bytes) onto screen bytes [to, to + bytes), ascending.
[[gnu::always_inline]] inline void CopyToScreen(Page const& page, std::size_t from, ScreenBuffer& screen, std::size_t to, std::size_t bytes)
{
    assert(InPicture(from, bytes) && InPicture(to, bytes));
    if (bytes <= kShortRunBytes)
        short_runs::Copy(screen.data() + to, page.data() + from, bytes);
    else
        CopyLongRun(screen.data() + to, page.data() + from, bytes);
}

// The same run of the page onto the same place of the screen.
[[gnu::always_inline]] inline void CopyInPlace(Page const& page, ScreenBuffer& screen, std::size_t offset, std::size_t bytes)
{
    CopyToScreen(page, offset, screen, offset, bytes);
}

// An overlapping move within the screen, with the result of reading the whole source first.
[[gnu::always_inline]] inline void MoveWithinScreen(ScreenBuffer& screen, std::size_t from, std::size_t to, std::size_t bytes)
{
    assert(InPicture(from, bytes) && InPicture(to, bytes));
    if (bytes <= kShortRunBytes)
        short_runs::Move(screen.data() + to, screen.data() + from, bytes);
    else
        MoveLongRun(screen.data() + to, screen.data() + from, bytes);
}

// Screen bytes [offset, offset + bytes) become colour 0.
[[gnu::always_inline]] inline void ClearOnScreen(ScreenBuffer& screen, std::size_t offset, std::size_t bytes)
{
    assert(InPicture(offset, bytes));
    if (bytes <= kShortRunBytes)
        short_runs::Clear(screen.data() + offset, bytes);
    else
        ClearLongRun(screen.data() + offset, bytes);
}

}
