/*
 * Plays the row and column wipes at steps 1, 2, 4 and 8, then two shakes, and does it all twice.
 * It draws nothing itself: the three pages must already have been made by the earlier phases.
 */
#include <string_view>

#include "kestova/platform/marker.h"
#include "showcase/showcase.h"

namespace kestova::showcase {

void WipeTour(Objects& objects)
{
    Page const& stripes = *objects.StripePage;
    Page const& work = *objects.WorkPage;
    Page const& snapshot = *objects.SnapshotPage;

    static constexpr std::string_view names[] = { "WipeTour1", "WipeTour2" };
    static constexpr std::string_view labels[] = { "wipe tour 1", "wipe tour 2" };
    for (std::uint16_t repetition = 1; repetition <= 2; ++repetition) {
        // Each round is announced under its own name, so a start can be asked for at either;
        // repetition counts from 1, the arrays from 0.
        platform::AnnouncePhase(names[repetition - 1], labels[repetition - 1]);
        // Inward wipes bring the stripes, outward ones the work page and the snapshot in turn, so
        // each wipe changes the picture.
        Play(Transition::WipeRowsInward1, stripes);
        Play(Transition::WipeRowsOutward1, work);
        Play(Transition::WipeRowsInward2, stripes);
        Play(Transition::WipeRowsOutward2, snapshot);
        Play(Transition::WipeRowsInward4, stripes);
        Play(Transition::WipeRowsOutward4, work);
        Play(Transition::WipeRowsInward8, stripes);
        Play(Transition::WipeRowsOutward8, snapshot);
        Play(Transition::WipeColumnsInward1, stripes);
        Play(Transition::WipeColumnsOutward1, work);
        Play(Transition::WipeColumnsInward2, stripes);
        Play(Transition::WipeColumnsOutward2, snapshot);
        Play(Transition::WipeColumnsInward4, stripes);
        Play(Transition::WipeColumnsOutward4, work);
        Play(Transition::WipeColumnsInward8, stripes);
        Play(Transition::WipeColumnsOutward8, snapshot);
        std::uint16_t const shake_count = 15;
        // The last wipe left the snapshot on screen, so the shakes move the picture already there.
        Play(Transition::ShakeVertical, snapshot, shake_count);
        Play(Transition::ShakeHorizontal, snapshot, shake_count);
    }
}

}
