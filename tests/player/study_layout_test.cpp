// Where the study views go on an output, and what the inspector says in each case of a pixel's
// history.
#include "kestova/player/study/study_layout.h"

#include <gtest/gtest.h>

#include "kestova/player/panels/bar_layout.h"
#include "kestova/player/study/study_views.h"

namespace kestova::player {
namespace {

// Tests pure layout and wording, with no display or run behind them. The grid test has LayOutStudy
// place the grid alone, then goes from entry to cell with GridCell and back with GridEntryAt; the
// inspector test has it place the text panel alone, sized by lines and columns, at several pointer
// positions. Two rectangle helpers judge the results. DescribePixel is tested apart, on a pixel
// filled in by hand.
bool Inside(OutputRect const& inner, OutputRect const& outer)
{
    // Shared edges count as inside, since x + width is one past the last column.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(OutputRect const& a, OutputRect const& b)
{
    // Strict comparisons: a panel starting at the very column where the picture ends lies beside
    // it and does not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(StudyLayout, TheGridGoesBesideThePictureWhereTheLetterboxHoldsItAndEveryCellIsFoundAgain)
{
    struct Case {
        int width, height;
        bool beside;
    };
    for (auto const& c : { Case { 960, 720, false }, Case { 1600, 720, true }, Case { 1280, 1024, false }, Case { 2560, 1080, true } }) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto const layout = LayOutStudy(c.width, c.height, true, 0, 0, std::nullopt);
        OutputRect const output { 0, 0, c.width, c.height };
        EXPECT_TRUE(Inside(layout.grid_panel, output));
        EXPECT_TRUE(Inside(layout.grid, layout.grid_panel));
        EXPECT_TRUE(Inside(layout.caption, layout.grid_panel));
        // Works both ways: where beside is false, as at 1280 by 1024, the panel has to overlap the
        // picture.
        EXPECT_EQ(!Overlap(layout.grid_panel, PictureRect(c.width, c.height)), c.beside);
        for (int index = 0; index < 256; ++index) {
            auto const cell = GridCell(layout, index);
            EXPECT_EQ(GridEntryAt(layout, cell.x, cell.y), index);
            // The far corner is width - 1 and height - 1 away; one pixel more would already be
            // outside the cell.
            EXPECT_EQ(GridEntryAt(layout, cell.x + cell.width - 1, cell.y + cell.height - 1), index);
        }
        EXPECT_FALSE(GridEntryAt(layout, layout.grid.x - 1, layout.grid.y));
        EXPECT_FALSE(GridEntryAt(layout, layout.grid.x, layout.grid.y + layout.grid.height));
    }
}

TEST(StudyLayout, TheInspectorStaysOnTheOutputBesideThePointerWhereverItIs)
{
    // Near each corner and at the centre. At x = 950 only 10 columns are left, too few for 30
    // glyphs, so the panel cannot simply start right of the pointer.
    for (auto const& [x, y] : { std::pair { 10, 10 }, std::pair { 950, 10 }, std::pair { 10, 710 }, std::pair { 950, 710 }, std::pair { 480, 360 } }) {
        auto const layout = LayOutStudy(960, 720, false, 5, 30, PointAt { x, y });
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(Inside(layout.inspector, { 0, 0, 960, 720 }));
        EXPECT_FALSE(Contains(layout.inspector, x, y)) << "the panel covers the pixel it tells of";
        EXPECT_GE(layout.inspector.width, 30 * kBarGlyphWidth);
        EXPECT_GE(layout.inspector.height, 5 * kBarGlyphHeight);
    }
    // Without lines there is no panel, even with 30 columns and a pointer given.
    EXPECT_EQ(LayOutStudy(960, 720, false, 0, 30, PointAt { 5, 5 }).inspector.width, 0);
}

TEST(DescribePixel, SaysWhatIsKnownOfThePixelsHistory)
{
    PixelInspection pixel;
    pixel.x = 3;
    pixel.y = 199;
    pixel.index = 255;
    pixel.vga6 = { 63, 0, 1 };
    pixel.rgb8 = { 255, 0, 4 };
    struct Case {
        bool known;
        std::optional<std::uint64_t> frame;
        std::optional<PlayedMarker> by;
        std::vector<std::string> last;
        std::string transition;
    };
    // Frame 0 is a real change and must not read as no frame at all. Only a Transition marker
    // fills the transition; a phase is told by its third field, fly-by, not by FlyBy.
    Case const cases[] = {
        { false, std::nullopt, std::nullopt, { "I tells the frame that changed it" }, "" },
        { true, std::nullopt, std::nullopt, { "black since the start" }, "" },
        { true, 0, std::nullopt, { "changed at frame 0", "before the first phase" }, "" },
        { true, 80, PlayedMarker { MarkerKind::Transition, "WipeColumnsInward1", "WipeColumnsInward1", {} },
            { "changed at frame 80", "by WipeColumnsInward1" }, "WipeColumnsInward1" },
        { true, 7, PlayedMarker { MarkerKind::Phase, "FlyBy", "fly-by", {} }, { "changed at frame 7", "in the phase fly-by" }, "" },
    };
    for (auto const& c : cases) {
        pixel.history_known = c.known;
        pixel.changed_frame = c.frame;
        pixel.changed_by = c.by;
        auto const text = DescribePixel(pixel);
        std::vector<std::string> want { "pixel 3, 199", "index 255 (hex FF)", "colour 63 0 1 (#FF0004)" };
        // Whole vectors are compared, so the order and number of lines count too.
        want.insert(want.end(), c.last.begin(), c.last.end());
        EXPECT_EQ(text.lines, want);
        EXPECT_EQ(text.transition, c.transition);
    }
}

}
}
