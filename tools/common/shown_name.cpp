/*
 * Copies a name byte by byte, escaping some: a tab becomes \x09.
 */
#include "tools/common/shown_name.h"

namespace kestova::tools {

std::string ShownName(std::string_view name)
{
    static char const hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(name.size());
    for (char const c : name) {
        // Where char is signed, UTF-8 bytes would be negative and pass for control bytes.
        auto const b = static_cast<unsigned char>(c);
        if (b == '\\') {
            out += "\\\\";
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}
