#include "kestova/platform/browser/page_view.h"

#include <gtest/gtest.h>

namespace kestova::platform {
namespace {

// The page parses this with JSON.parse: a label with quotes, a backslash or a line break in it
// must not break the object, and the figures keep the precision the bar shows.
TEST(PageViewJson, IsOneObjectWhateverTheLabelsHold)
{
    PlayerView view;
    view.phase = "say \"hi\" \\ there\n";
    view.transition = "WipeRowsInward8";
    view.seconds = 61.42;
    view.frame = 18446744073709551615u;
    view.paused = true;
    view.speed = 0.25;
    EXPECT_EQ(PageViewJson(view),
        R"({"phase":"say \"hi\" \\ there","transition":"WipeRowsInward8","seconds":61.420000,"frame":18446744073709551615,)"
        R"("paused":true,"speed":0.25,"help":false,"crt":false,"looping":false,"holding_end":false,"notice":"","notice_serial":0})");
}

}
}
