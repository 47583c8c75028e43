// The characters of UTF-8 text, one at a time: text drawn, font tables, text typed into a window.
#pragma once

#include "kestova/platform/language_standard.h"

#include <string_view>

namespace kestova {

// The character at the start of `text`, which then moves past it. A byte that does not begin a
// well-formed character (overlong, a surrogate, past U+10FFFF, cut short) gives U+FFFD and
// moves one byte.
char32_t NextCharacter(std::string_view& text);

}
