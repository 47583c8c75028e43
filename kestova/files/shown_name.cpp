/*
 * Turns a name into printable text in one pass over its bytes. ASCII is copied or escaped on the
 * spot; a byte from 0x80 up goes to Utf8Length, whose answer decides whether a whole sequence is
 * kept or escaped. The quoting and message helpers build on that result.
 */
#include "kestova/files/shown_name.h"

namespace kestova {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s` (shortest form, no
// surrogates, at most U+10FFFF), or 0.
std::size_t Utf8Length(std::string_view s, char32_t& code)
{
    // Reads s[0] unchecked, so `s` must not be empty.
    auto const b0 = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only codes past
    // U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        auto const b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        // C3 A9: 3 << 6 | 0x29 = 0xE9.
        code = code << 6 | (b & 0x3F);
    }
    // Indexed by length: E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
    char32_t const least[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

}

std::string QuotedName(std::string_view name) { return "'" + ShownName(name) + "'"; }

std::string ShownName(std::string_view name)
{
    static char const hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(name.size());
    auto escape = [&](unsigned char b) {
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 0xF];
    };
    for (std::size_t at = 0; at < name.size();) {
        auto const b = static_cast<unsigned char>(name[at]);
        // Doubled so that a backslash in the name can't be taken for the start of an escape.
        if (b == '\\') {
            out += "\\\\";
            ++at;
        } else if (b < 0x20 || b == 0x7F) {
            escape(b);
            ++at;
        } else if (b < 0x80) {
            out += name[at++];
        } else {
            char32_t code = 0;
            std::size_t const length = Utf8Length(name.substr(at), code);
            // After a failure only one byte is passed, since the next may begin a good character:
            // C3 41 gives \xc3 and then A.
            if (length == 0 || (code >= 0x80 && code <= 0x9F)) {
                // A byte that is no character, or a C1 control: each byte as it is.
                for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i)
                    escape(static_cast<unsigned char>(name[at + i]));
                at += length == 0 ? 1 : length;
            } else {
                out.append(name.substr(at, length));
                at += length;
            }
        }
    }
    return out;
}

std::string AboutFile(std::string_view name, std::string_view what)
{
    std::string message = ShownName(name);
    message += ": ";
    message += what;
    return message;
}

}
