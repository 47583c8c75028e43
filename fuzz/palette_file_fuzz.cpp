// LoadPaletteFile over an arbitrary file: the colour table becomes the file's first 768 bytes
// (6 bits of each kept), zeros where the file is shorter. SavePaletteFile then writes exactly
// that table back.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "kestova/files/palette_file.h"
#include "memory_file.h"
#include "kestova/platform/display.h"
#include "kestova/platform/headless/headless_display.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static kestova::platform::HeadlessDisplay display;
    static bool const installed = (kestova::platform::InstallDisplay(display), true);
    static kestova::fuzz::MemoryFile const input("palette");
    static kestova::fuzz::MemoryFile const output("saved");
    (void)installed;

    input.write(data, size);
    kestova::LoadPaletteFile(input.path());
    auto const loaded = display.colors_vga6();
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        std::uint8_t const want = i < size ? static_cast<std::uint8_t>(data[i] & 0x3F) : 0;
        if (loaded[i] != want)
            std::abort();
    }

    kestova::SavePaletteFile(output.path());
    struct stat st {};
    if (::stat(output.path().c_str(), &st) != 0 || st.st_size != 768)
        std::abort();
    kestova::LoadPaletteFile(output.path());
    if (display.colors_vga6() != loaded)
        std::abort();
    return 0;
}
