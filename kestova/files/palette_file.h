// PALFILE: palette files are exactly the 768 bytes of the colour table, entry 0 first,
// red, green, blue (0..63).
#pragma once

#include "kestova/platform/language_standard.h"

#include <string_view>

namespace kestova {

// Makes the named file the colour table. A missing file gives an all-black table; a short one
// fills from the start and leaves the rest 0; of a longer one only the first 768 bytes count.
void LoadPaletteFile(std::string_view const& name);

// Writes the colour table to the named file, creating it or replacing its contents, so that it
// holds exactly 768 bytes. A file that cannot be created is left alone.
void SavePaletteFile(std::string_view const& name);

}
