// kvx's GIMP palette parser over arbitrary text: it either names a fault or gives 1 to 256
// colours, black after the last; the palette it writes of them reads back to the same table.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "programs/kvx/palette_formats.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const read = kestova::kvx::ParseGpl(std::span<std::uint8_t const>(data, size), "input");
    if (!read)
        return 0;
    auto const& parsed = *read;
    if (parsed.colors < 1 || parsed.colors > 256)
        std::abort();
    for (std::size_t i = 3 * parsed.colors; i < parsed.table.size(); ++i)
        if (parsed.table[i] != 0)
            std::abort();
    // A name made of the input's first bytes, whatever they are.
    std::string const name(reinterpret_cast<char const*>(data), size < 40 ? size : 40);
    std::string const text = kestova::kvx::GplText(parsed.table, name);
    auto const back = kestova::kvx::ParseGpl(std::span(reinterpret_cast<std::uint8_t const*>(text.data()), text.size()), "written");
    if (!back || back->colors != 256 || back->table != parsed.table)
        std::abort();
    return 0;
}
