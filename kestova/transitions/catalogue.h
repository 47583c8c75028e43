// Every transition by name, with its family: the one table that a script plays transitions from
// and that lists, names and groups them. The names are the routines' own.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "kestova/pages/geometry.h"

namespace kestova {

enum class Transition {
    BoxGrow, BoxShrink,
    WipeRowsInward1, WipeRowsInward2, WipeRowsInward4, WipeRowsInward8,
    WipeRowsOutward1, WipeRowsOutward2, WipeRowsOutward4, WipeRowsOutward8,
    WipeColumnsInward1, WipeColumnsInward2, WipeColumnsInward4, WipeColumnsInward8,
    WipeColumnsOutward1, WipeColumnsOutward2, WipeColumnsOutward4, WipeColumnsOutward8,
    PushUp, PushDown, PushLeft, PushRight,
    RevealUp, RevealDown, RevealLeft, RevealRight,
    SlideUp, SlideDown, SlideLeft, SlideRight,
    ShakeVertical, ShakeHorizontal,
};

enum class TransitionFamily { Box, RowWipe, ColumnWipe, Push, Reveal, Slide, Shake };

struct TransitionEntry {
    Transition id;
    std::string_view name;
    TransitionFamily family;
    // Plays the transition onto the screen; `cycles` is the number of shake cycles and is
    // ignored by every other family.
    void (*play)(Page const& page, std::uint16_t cycles);
};

// All transitions, in the order of the enumeration.
std::span<TransitionEntry const> AllTransitions();
TransitionEntry const& EntryOf(Transition transition);
// "box", "row wipe", "column wipe", "push", "reveal", "slide", "shake".
std::string_view FamilyName(TransitionFamily family);

}
