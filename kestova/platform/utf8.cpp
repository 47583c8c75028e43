/*
 * Decodes UTF-8 from the front of a view; each call takes at least one byte, so a loop that runs
 * until the view is empty ends.
 */
#include "kestova/platform/utf8.h"

namespace kestova {

char32_t NextCharacter(std::string_view& text)
{
    auto const byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The view must not be empty: its first byte is read unchecked.
    unsigned const lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0, smallest = 0;
    if (lead < 0x80)
        length = 1, code = lead;
    else if ((lead & 0xE0) == 0xC0)
        length = 2, code = lead & 0x1F, smallest = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, code = lead & 0x0F, smallest = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, code = lead & 0x07, smallest = 0x10000;
    bool good = length > 0 && length <= text.size();
    for (std::size_t i = 1; good && i < length; ++i) {
        good = (byte(i) & 0xC0) == 0x80;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // C0 80 decodes to 0, below the 0x80 where two-byte forms begin, and is refused.
    good = good && code >= smallest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!good) {
        text.remove_prefix(1);
        return U'\uFFFD';
    }
    text.remove_prefix(length);
    return code;
}

}
