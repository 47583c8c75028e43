#include "kestova/transitions/row_wipes.h"

#include <algorithm>
#include <set>

#include "transition_fixture.h"
#include "kestova/transitions/row_wipes_p.h"

namespace kestova::testing {
namespace {

struct RowWipeCase {
    char const* name;
    void (*run)(Page const&);
    int bands;
    bool outward;
};

constexpr RowWipeCase kRowWipes[] = {
    { "WipeRowsInward1", WipeRowsInward1, 1, false },
    { "WipeRowsInward2", WipeRowsInward2, 2, false },
    { "WipeRowsInward4", WipeRowsInward4, 4, false },
    { "WipeRowsInward8", WipeRowsInward8, 8, false },
    { "WipeRowsOutward1", WipeRowsOutward1, 1, true },
    { "WipeRowsOutward2", WipeRowsOutward2, 2, true },
    { "WipeRowsOutward4", WipeRowsOutward4, 4, true },
    { "WipeRowsOutward8", WipeRowsOutward8, 8, true },
};

using RowWipeTest = TransitionTest;

auto RowsFromPage(std::set<int> rows)
{
    return [rows](int, int y) { return rows.count(y) > 0; };
}

TEST_F(RowWipeTest, FirstFrameShowsTheWorkedRows)
{
    struct Case {
        void (*run)(Page const&);
        std::set<int> rows;
    };
    Case const cases[] = {
        { WipeRowsInward1, { 0, 199 } },
        { WipeRowsOutward1, { 99, 100 } },
        { WipeRowsInward4, { 0, 49, 50, 99, 100, 149, 150, 199 } },
        { WipeRowsOutward8, { 11, 12, 36, 37, 61, 62, 86, 87, 111, 112, 136, 137, 161, 162, 186, 187 } },
    };
    for (auto const& c : cases) {
        frames.clear();
        screen() = old;
        c.run(page);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(FirstDifference(frames.front().screen, PageWhere(RowsFromPage(c.rows))), "");
    }
}

// Frame after step j, per band in band-relative rows v: inward rows 0..j and h-1-j..h-1,
// outward rows m-1-j..m+j show the page; whole rows only.
TEST_F(RowWipeTest, EveryFrameShowsTheFrontsSoFar)
{
    for (auto const& wipe : kRowWipes) {
        SCOPED_TRACE(wipe.name);
        frames.clear();
        screen() = old;
        wipe.run(page);
        int const h = 200 / wipe.bands, m = h / 2;
        for (std::size_t j = 0; j < frames.size(); ++j) {
            SCOPED_TRACE("after step " + std::to_string(j));
            int const s = static_cast<int>(j);
            EXPECT_EQ(FirstDifference(frames[j].screen, PageWhere([&](int, int y) {
                int const v = y % h;
                return wipe.outward ? (v >= m - 1 - s && v <= m + s) : (v <= s || v >= h - 1 - s);
            })), "");
        }
    }
}

// The last step on its own, drawn over a picture that shows which rows it writes. The 8-band
// wipes' final whole-page copy would hide it in a frame.
TEST_F(RowWipeTest, LastStepWritesTheRowsWhereTheFrontsEnd)
{
    struct Case {
        transitions_p::RowWipe wipe;
        std::set<int> rows;
    };
    Case const cases[] = {
        { { 1, false, 0, false }, { 99, 100 } },
        { { 1, true, 0, false }, { 0, 199 } },
        // Both fronts on band-relative row 12.
        { { 8, false, 0, true }, { 12, 37, 62, 87, 112, 137, 162, 187 } },
        // Down fronts on each band's last row; up fronts on the row above each band, of which
        // band 0's (row -1) is not drawn.
        { { 8, true, 0, true }, { 24, 49, 74, 99, 124, 149, 174, 199 } },
    };
    for (auto const& c : cases) {
        screen() = old;
        int const last = transitions_p::RowWipeSteps(c.wipe) - 1;
        transitions_p::DrawRowWipeStep(page, screen(), c.wipe, last);
        EXPECT_EQ(FirstDifference(screen(), PageWhere(RowsFromPage(c.rows))), "");
    }
}

}
}
