#include "kestova/transitions/column_wipes.h"

#include <set>

#include "transition_fixture.h"

namespace kestova::testing {
namespace {

struct ColumnWipeCase {
    char const* name;
    void (*run)(Page const&);
    int panels;
    bool outward;
};

constexpr ColumnWipeCase kColumnWipes[] = {
    { "WipeColumnsInward1", WipeColumnsInward1, 1, false },
    { "WipeColumnsInward2", WipeColumnsInward2, 2, false },
    { "WipeColumnsInward4", WipeColumnsInward4, 4, false },
    { "WipeColumnsInward8", WipeColumnsInward8, 8, false },
    { "WipeColumnsOutward1", WipeColumnsOutward1, 1, true },
    { "WipeColumnsOutward2", WipeColumnsOutward2, 2, true },
    { "WipeColumnsOutward4", WipeColumnsOutward4, 4, true },
    { "WipeColumnsOutward8", WipeColumnsOutward8, 8, true },
};

using ColumnWipeTest = TransitionTest;

TEST_F(ColumnWipeTest, FirstFrameShowsTheWorkedColumns)
{
    struct Case {
        void (*run)(Page const&);
        std::set<int> columns;
    };
    std::set<int> inward8;
    for (int p = 0; p < 8; ++p)
        inward8.insert({ 40 * p, 40 * p + 1, 40 * p + 38, 40 * p + 39 });
    Case const cases[] = {
        { WipeColumnsInward1, { 0, 1, 318, 319 } },
        { WipeColumnsOutward1, { 158, 159, 160, 161 } },
        { WipeColumnsInward8, inward8 },
    };
    for (auto const& c : cases) {
        frames.clear();
        screen() = old;
        c.run(page);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(FirstDifference(frames.front().screen, PageWhere([&](int x, int) { return c.columns.count(x) > 0; })), "");
    }
}

// Frame after step k, per panel in panel-relative columns u: inward 0..2k+1 and w-2k-2..w-1,
// outward w/2-2k-2..w/2+2k+1 show the page, on all rows.
TEST_F(ColumnWipeTest, EveryFrameShowsTheFrontsSoFar)
{
    for (auto const& wipe : kColumnWipes) {
        SCOPED_TRACE(wipe.name);
        frames.clear();
        screen() = old;
        wipe.run(page);
        int const w = 320 / wipe.panels;
        for (std::size_t j = 0; j < frames.size(); ++j) {
            SCOPED_TRACE("after step " + std::to_string(j));
            int const k = static_cast<int>(j);
            EXPECT_EQ(FirstDifference(frames[j].screen, PageWhere([&](int x, int) {
                int const u = x % w;
                return wipe.outward ? (u >= w / 2 - 2 * k - 2 && u <= w / 2 + 2 * k + 1) : (u <= 2 * k + 1 || u >= w - 2 * k - 2);
            })), "");
        }
    }
}

// Between frames the screen is overwritten with a third picture, so each frame shows only what
// its step wrote: every byte turns up in exactly one step, with the page's value.
TEST_F(ColumnWipeTest, EachScreenByteIsWrittenInExactlyOneStep)
{
    Page const poison = Pattern(2);
    std::vector<int> writes(kPictureBytes);
    auto const tally = [&] {
        for (std::size_t i = 0; i < kPictureBytes; ++i)
            if (screen()[i] != poison[i]) {
                ++writes[i];
                ASSERT_EQ(screen()[i], page[i]) << "byte " << i;
            }
        screen() = poison;
    };
    display.add_observer([&](platform::Frame const&) { tally(); });
    for (auto const& wipe : kColumnWipes) {
        SCOPED_TRACE(wipe.name);
        std::fill(writes.begin(), writes.end(), 0);
        screen() = poison;
        wipe.run(page);
        tally(); // the last step, after which no frame comes
        for (std::size_t i = 0; i < kPictureBytes; ++i)
            ASSERT_EQ(writes[i], 1) << "byte " << i;
    }
}

}
}
