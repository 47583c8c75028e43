// ParsePsf over arbitrary bytes, plain or gzip-compressed: a font comes back with sizes in
// range, or an error; drawing every glyph of a font that came back stays inside the picture.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "kestova/pages/geometry.h"
#include "kestova/pages/location.h"
#include "kestova/text/draw_text.h"
#include "kestova/text/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace kestova;
    std::string error;
    auto const font = ParsePsf(std::span(data, size), error);
    if (!font) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (font->width() < 1 || font->width() > Font::kMaxSize || font->height() < 1 || font->height() > Font::kMaxSize || font->glyph_count() < 1)
        std::abort();
    // Every character the first bytes name, at a spot that cuts some glyphs at the edges.
    static Page page;
    std::string text;
    for (std::size_t i = 0; i < std::min<std::size_t>(size, 64); ++i)
        text.push_back(static_cast<char>(data[i]));
    int const x = size > 0 ? data[0] % 400 - 40 : 0;
    DrawText(StartOf(page), x, 190 - x / 2, text, 7, 1, *font);
    return 0;
}
