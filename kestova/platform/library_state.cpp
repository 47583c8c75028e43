/*
 * Keeps a list of distinct reset functions and runs them in order of first registration.
 */
#include "kestova/platform/library_state.h"

#include <algorithm>
#include <vector>

namespace kestova::platform {

namespace {

std::vector<void (*)()>& resets()
{
    // Built on first use, so registering during static initialisation works.
    static std::vector<void (*)()> list;
    return list;
}

}

void AddLibraryStateReset(void (*reset)())
{
    auto& list = resets();
    if (std::find(list.begin(), list.end(), reset) == list.end())
        list.push_back(reset);
}

void ResetLibraryState()
{
    // A reset must not register a new one: growing the list would invalidate this loop.
    for (auto* reset : resets())
        reset();
}

}
