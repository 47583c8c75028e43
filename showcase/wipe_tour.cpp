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

    for (std::uint16_t repetition = 1; repetition <= 2; ++repetition) {
        WipeRowsInward1(stripes);
        WipeRowsOutward1(work);
        WipeRowsInward2(stripes);
        WipeRowsOutward2(snapshot);
        WipeRowsInward4(stripes);
        WipeRowsOutward4(work);
        WipeRowsInward8(stripes);
        WipeRowsOutward8(snapshot);
        WipeColumnsInward1(stripes);
        WipeColumnsOutward1(work);
        WipeColumnsInward2(stripes);
        WipeColumnsOutward2(snapshot);
        WipeColumnsInward4(stripes);
        WipeColumnsOutward4(work);
        WipeColumnsInward8(stripes);
        WipeColumnsOutward8(snapshot);
        std::uint16_t const shake_count = 15;
        ShakeVertical(snapshot, shake_count);
        ShakeHorizontal(snapshot, shake_count);
    }
}

}
