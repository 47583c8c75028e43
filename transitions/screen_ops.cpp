#include "transitions/screen_ops_p.h"

#include <cassert>
#include <cstring>

// Out of line on purpose: the run lengths are then unknown to the callers' compiler, which keeps
// the library's memcpy, memmove and memset for the short row runs instead of inlining string
// instructions that cost more than the copy itself (measured in bench/transitions_bench.cpp).

namespace kestova::transitions_p {

namespace {

[[maybe_unused]] bool InPicture(std::size_t offset, std::size_t bytes)
{
    return offset <= kPictureBytes && bytes <= kPictureBytes - offset;
}

}

void CopyToScreen(Page const& page, std::size_t from, ScreenBuffer& screen, std::size_t to, std::size_t bytes)
{
    assert(InPicture(from, bytes) && InPicture(to, bytes));
    std::memcpy(screen.data() + to, page.data() + from, bytes);
}

void MoveWithinScreen(ScreenBuffer& screen, std::size_t from, std::size_t to, std::size_t bytes)
{
    assert(InPicture(from, bytes) && InPicture(to, bytes));
    std::memmove(screen.data() + to, screen.data() + from, bytes);
}

void ClearOnScreen(ScreenBuffer& screen, std::size_t offset, std::size_t bytes)
{
    assert(InPicture(offset, bytes));
    std::memset(screen.data() + offset, 0, bytes);
}

}
