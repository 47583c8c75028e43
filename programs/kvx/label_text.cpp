/*
 * Makes label bytes printable.
 */
#include "programs/kvx/label_text.h"

namespace kestova::kvx {

std::string QuotedLabel(std::string_view label)
{
    static char const hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : label) {
        // Where char is signed, a byte such as 0xE9 would be negative and index hex wrongly. Byte
        // 0x1B becomes \x1b.
        auto const b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    out += '"';
    return out;
}

}
