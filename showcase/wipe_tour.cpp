#include <string_view>

#include "platform/marker.h"
#include "showcase/showcase.h"
#include "transitions/column_wipes.h"
#include "transitions/row_wipes.h"
#include "transitions/shake.h"

namespace kestova::showcase {

void WipeTour(Objects& objects)
{
    Page const& stripes = *objects.StripePage;
    Page const& work = *objects.WorkPage;
    Page const& snapshot = *objects.SnapshotPage;

    static constexpr std::string_view names[] = { "WipeTour1", "WipeTour2" };
    static constexpr std::string_view labels[] = { "wipe tour 1", "wipe tour 2" };
    for (std::uint16_t repetition = 1; repetition <= 2; ++repetition) {
        platform::AnnouncePhase(names[repetition - 1], labels[repetition - 1]);
        platform::AnnounceTransition("WipeRowsInward1");
        WipeRowsInward1(stripes);
        platform::AnnounceTransition("WipeRowsOutward1");
        WipeRowsOutward1(work);
        platform::AnnounceTransition("WipeRowsInward2");
        WipeRowsInward2(stripes);
        platform::AnnounceTransition("WipeRowsOutward2");
        WipeRowsOutward2(snapshot);
        platform::AnnounceTransition("WipeRowsInward4");
        WipeRowsInward4(stripes);
        platform::AnnounceTransition("WipeRowsOutward4");
        WipeRowsOutward4(work);
        platform::AnnounceTransition("WipeRowsInward8");
        WipeRowsInward8(stripes);
        platform::AnnounceTransition("WipeRowsOutward8");
        WipeRowsOutward8(snapshot);
        platform::AnnounceTransition("WipeColumnsInward1");
        WipeColumnsInward1(stripes);
        platform::AnnounceTransition("WipeColumnsOutward1");
        WipeColumnsOutward1(work);
        platform::AnnounceTransition("WipeColumnsInward2");
        WipeColumnsInward2(stripes);
        platform::AnnounceTransition("WipeColumnsOutward2");
        WipeColumnsOutward2(snapshot);
        platform::AnnounceTransition("WipeColumnsInward4");
        WipeColumnsInward4(stripes);
        platform::AnnounceTransition("WipeColumnsOutward4");
        WipeColumnsOutward4(work);
        platform::AnnounceTransition("WipeColumnsInward8");
        WipeColumnsInward8(stripes);
        platform::AnnounceTransition("WipeColumnsOutward8");
        WipeColumnsOutward8(snapshot);
        std::uint16_t const shake_count = 15;
        platform::AnnounceTransition("ShakeVertical");
        ShakeVertical(snapshot, shake_count);
        platform::AnnounceTransition("ShakeHorizontal");
        ShakeHorizontal(snapshot, shake_count);
    }
}

}
