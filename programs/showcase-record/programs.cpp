/*
 * Keeps the playable programs in one constant table, which both the lookup by name and the list of
 * names walk in order.
 */
#include "programs/showcase-record/programs.h"

#include <array>
#include <utility>

#include "showcase/showcase.h"

namespace kestova::examples {
// In examples/hello.cpp, plasma.cpp and figures.cpp.
void Hello();
void Plasma();
void Figures();
}

namespace kestova::recorder {

namespace {

// The count is part of the type, so a new program needs it raised along with its own line.
constexpr std::array<std::pair<std::string_view, void (*)()>, 4> kPrograms { {
    { "showcase", showcase::RunShowcase },
    { "hello", examples::Hello },
    { "plasma", examples::Plasma },
    { "figures", examples::Figures },
} };

}

std::function<void()> ProgramNamed(std::string_view name)
{
    for (auto const& [program_name, body] : kPrograms)
        if (program_name == name)
            return body;
    // An empty function tests as false. RecordOptions takes an empty program to mean the showcase,
    // so a caller has to tell the two apart first.
    return {};
}

std::string ProgramNames()
{
    std::string names;
    for (auto const& [program_name, body] : kPrograms)
        names += (names.empty() ? "" : ", ") + std::string(program_name);
    return names;
}

}
