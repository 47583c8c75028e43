#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kestova/pages/geometry.h"
#include "kestova/platform/headless/headless_display.h"

namespace kestova {
namespace {

bool OnPictureBoundary(void const* p) { return reinterpret_cast<std::uintptr_t>(p) % kPictureAlignment == 0; }

// Pages however they are made, and the screen of a display however it is made: the kernels'
// whole-picture passes count on the alignment.
TEST(Page, StartsOnA64ByteBoundaryWhereverItLives)
{
    auto const made = std::make_unique<Page>();
    EXPECT_TRUE(OnPictureBoundary(made->data()));
    Page const local {};
    EXPECT_TRUE(OnPictureBoundary(local.data()));
    std::vector<Page> const pages(3);
    for (auto const& page : pages)
        EXPECT_TRUE(OnPictureBoundary(page.data()));

    auto const display = std::make_unique<platform::HeadlessDisplay>();
    EXPECT_TRUE(OnPictureBoundary(display->screen().data()));
    platform::HeadlessDisplay const on_stack;
    EXPECT_TRUE(OnPictureBoundary(on_stack.screen().data()));
}

TEST(Page, StartsZeroedAndComparesByContent)
{
    Page a {};
    EXPECT_EQ(a, Page {});
    a[63999] = 1;
    EXPECT_NE(a, Page {});
}

}
}
