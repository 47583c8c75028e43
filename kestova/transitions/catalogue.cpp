/*
 * Holds one table that ties each Transition to its name, its family and a function that plays it,
 * and answers lookups from that table. The routines come in two signatures, so two small templates
 * wrap them into a common one, and a caller can play any entry with a page and a cycle count.
 * EntryOf uses the enumeration value as the index, which is right only while the table follows the
 * enumeration's order; the static_asserts hold it to that.
 */
#include "kestova/transitions/catalogue.h"

#include <array>

#include "kestova/transitions/box.h"
#include "kestova/transitions/column_wipes.h"
#include "kestova/transitions/row_wipes.h"
#include "kestova/transitions/scroll.h"
#include "kestova/transitions/shake.h"
#include "kestova/transitions/slide.h"

namespace kestova {

namespace {

// Fits a routine that takes just a page to the table's two-argument form; the cycle count is
// ignored. The routine is a template argument, so each one yields a plain function whose address
// can stand in a constexpr table.
template<void (*Routine)(Page const&)>
void play_once(Page const& page, std::uint16_t) { Routine(page); }

// The routine receives a reference to this function's own copy of cycles, which lives until the
// routine returns.
template<void (*Routine)(Page const&, std::uint16_t const&)>
void play_cycles(Page const& page, std::uint16_t cycles) { Routine(page, cycles); }

using F = TransitionFamily;
using T = Transition;

// A new entry goes at the position its enumerator has, with the wrapper that matches its routine's
// signature; the wrong wrapper does not compile.
constexpr std::array kTable = {
    TransitionEntry { T::BoxGrow, "BoxGrow", F::Box, play_once<BoxGrow> },
    TransitionEntry { T::BoxShrink, "BoxShrink", F::Box, play_once<BoxShrink> },
    TransitionEntry { T::WipeRowsInward1, "WipeRowsInward1", F::RowWipe, play_once<WipeRowsInward1> },
    TransitionEntry { T::WipeRowsInward2, "WipeRowsInward2", F::RowWipe, play_once<WipeRowsInward2> },
    TransitionEntry { T::WipeRowsInward4, "WipeRowsInward4", F::RowWipe, play_once<WipeRowsInward4> },
    TransitionEntry { T::WipeRowsInward8, "WipeRowsInward8", F::RowWipe, play_once<WipeRowsInward8> },
    TransitionEntry { T::WipeRowsOutward1, "WipeRowsOutward1", F::RowWipe, play_once<WipeRowsOutward1> },
    TransitionEntry { T::WipeRowsOutward2, "WipeRowsOutward2", F::RowWipe, play_once<WipeRowsOutward2> },
    TransitionEntry { T::WipeRowsOutward4, "WipeRowsOutward4", F::RowWipe, play_once<WipeRowsOutward4> },
    TransitionEntry { T::WipeRowsOutward8, "WipeRowsOutward8", F::RowWipe, play_once<WipeRowsOutward8> },
    TransitionEntry { T::WipeColumnsInward1, "WipeColumnsInward1", F::ColumnWipe, play_once<WipeColumnsInward1> },
    TransitionEntry { T::WipeColumnsInward2, "WipeColumnsInward2", F::ColumnWipe, play_once<WipeColumnsInward2> },
    TransitionEntry { T::WipeColumnsInward4, "WipeColumnsInward4", F::ColumnWipe, play_once<WipeColumnsInward4> },
    TransitionEntry { T::WipeColumnsInward8, "WipeColumnsInward8", F::ColumnWipe, play_once<WipeColumnsInward8> },
    TransitionEntry { T::WipeColumnsOutward1, "WipeColumnsOutward1", F::ColumnWipe, play_once<WipeColumnsOutward1> },
    TransitionEntry { T::WipeColumnsOutward2, "WipeColumnsOutward2", F::ColumnWipe, play_once<WipeColumnsOutward2> },
    TransitionEntry { T::WipeColumnsOutward4, "WipeColumnsOutward4", F::ColumnWipe, play_once<WipeColumnsOutward4> },
    TransitionEntry { T::WipeColumnsOutward8, "WipeColumnsOutward8", F::ColumnWipe, play_once<WipeColumnsOutward8> },
    TransitionEntry { T::PushUp, "PushUp", F::Push, play_once<PushUp> },
    TransitionEntry { T::PushDown, "PushDown", F::Push, play_once<PushDown> },
    TransitionEntry { T::PushLeft, "PushLeft", F::Push, play_once<PushLeft> },
    TransitionEntry { T::PushRight, "PushRight", F::Push, play_once<PushRight> },
    TransitionEntry { T::RevealUp, "RevealUp", F::Reveal, play_once<RevealUp> },
    TransitionEntry { T::RevealDown, "RevealDown", F::Reveal, play_once<RevealDown> },
    TransitionEntry { T::RevealLeft, "RevealLeft", F::Reveal, play_once<RevealLeft> },
    TransitionEntry { T::RevealRight, "RevealRight", F::Reveal, play_once<RevealRight> },
    TransitionEntry { T::SlideUp, "SlideUp", F::Slide, play_once<SlideUp> },
    TransitionEntry { T::SlideDown, "SlideDown", F::Slide, play_once<SlideDown> },
    TransitionEntry { T::SlideLeft, "SlideLeft", F::Slide, play_once<SlideLeft> },
    TransitionEntry { T::SlideRight, "SlideRight", F::Slide, play_once<SlideRight> },
    TransitionEntry { T::ShakeVertical, "ShakeVertical", F::Shake, play_cycles<ShakeVertical> },
    TransitionEntry { T::ShakeHorizontal, "ShakeHorizontal", F::Shake, play_cycles<ShakeHorizontal> },
};

// The table is indexed by the enumeration: each entry must stand at its own value.
constexpr bool in_order()
{
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (static_cast<std::size_t>(kTable[i].id) != i) return false;
    return true;
}
// Evaluated while compiling, so a misplaced entry stops the build instead of playing another
// transition.
static_assert(in_order());
// in_order would also accept a table that ends too early, since the entries present still match.
// The size check catches that: ShakeHorizontal is at index 31, so 32 entries are needed. It must
// name the last enumerator, so one added after it has to replace it here.
static_assert(kTable.size() == static_cast<std::size_t>(T::ShakeHorizontal) + 1);

}

std::span<TransitionEntry const> AllTransitions() { return kTable; }

// The index is not checked, so the argument must be a named enumerator, 0 to 31. The reference
// stays valid for the whole run.
TransitionEntry const& EntryOf(Transition transition) { return kTable[static_cast<std::size_t>(transition)]; }

std::string_view FamilyName(TransitionFamily family)
{
    // Without a default case, compilers that warn about unhandled enumerators can point to a
    // family that has no name here.
    switch (family) {
    case F::Box: return "box";
    case F::RowWipe: return "row wipe";
    case F::ColumnWipe: return "column wipe";
    case F::Push: return "push";
    case F::Reveal: return "reveal";
    case F::Slide: return "slide";
    case F::Shake: return "shake";
    }
    // Reached only by a value that matches none of the cases above.
    return "";
}

}
