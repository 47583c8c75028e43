#include "kestova/player/face/page_view.h"

#include <gtest/gtest.h>

namespace kestova::player {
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
        R"("paused":true,"speed":0.25,"help":false,"crt":false,"looping":false,"holding_end":false,"notice":"","notice_serial":0,)"
        R"("inspector":false,"color_grid":false,"changes":false,"changed_pixels":0,"changed_by_index":0,"changed_by_table":0,)"
        R"("changed_text":"","highlight":-1})");
}

// The page shows the bar's own words for the changed pixels, and only while they are on view.
TEST(PageViewJson, CarriesTheBarsTextForTheChangedPixels)
{
    PlayerView view;
    view.changed_pixels = 9729;
    view.changed_by_table = 9729;
    EXPECT_NE(PageViewJson(view).find(R"("changed_pixels":9729,"changed_by_index":0,"changed_by_table":9729,"changed_text":"",)"),
        std::string::npos);
    view.changes = true;
    EXPECT_NE(PageViewJson(view).find(R"j("changed_text":"9,729 pixels changed (colour table)",)j"), std::string::npos) << PageViewJson(view);
}

// The study views' part: the inspector's lines (a quote in a phase's label kept whole), the pixel's
// colour, and the frame's changed colour entries; null for what is not known.
TEST(PageViewJson, CarriesThePixelUnderThePointerAndTheChangedColours)
{
    PlayerView view;
    view.inspector = true;
    view.highlight = 7;
    PixelInspection pixel;
    pixel.x = 319;
    pixel.y = 0;
    pixel.index = 200;
    pixel.vga6 = { 63, 32, 0 };
    pixel.rgb8 = { 255, 130, 0 };
    pixel.history_known = true;
    pixel.changed_frame = 2311;
    pixel.changed_by = PlayedMarker { MarkerKind::Transition, "PushUp", "PushUp", {} };
    std::bitset<256> changed;
    changed.set(0).set(255);
    std::string const tail = R"("highlight":7,"inspect":{"x":319,"y":0,"index":200,"vga6":[63,32,0],"rgb8":"#FF8200","changed_frame":2311,)"
        R"j("lines":["pixel 319, 0","index 200 (hex C8)","colour 63 32 0 (#FF8200)","changed at frame 2311","by PushUp"],)j"
        R"("transition":"PushUp"},"changed_colors":[0,255]})";
    std::string const json = PageViewJson(view, { pixel, changed });
    EXPECT_EQ(json.substr(json.size() - std::min(json.size(), tail.size())), tail);

    pixel.changed_by = PlayedMarker { MarkerKind::Phase, "Finale", "the \"end\"", {} };
    pixel.changed_frame = 9;
    std::string const phase = PageViewJson(view, { pixel, std::nullopt });
    EXPECT_NE(phase.find(R"("in the phase the \"end\""],"transition":""},"changed_colors":null})"), std::string::npos) << phase;
    std::string const none = PageViewJson(view, {});
    EXPECT_EQ(none.substr(none.size() - 38), R"(,"inspect":null,"changed_colors":null})");
}

}
}
