// READ-IMG: reads image N of an open image archive into an image array.
//
// Archive layout (little-endian): byte 0 unused; from byte 1 a directory of entries
// (label length n, n label bytes, 32-bit record offset), entry 1 first; image records at the
// offsets the entries give: stored length M (16 bits, the bytes that follow), expanded word
// count V (16 bits; 0 = plain), then M - 2 payload bytes, plain (the image block itself) or
// run-length coded to 2V bytes.
//
// Result: coded records give an array of V words, the expansion; plain ones W = (M + 1) / 2
// words, the payload then zeros. The array is zero-filled before anything is put into it.
//
// Malformed archives have these outcomes; no read or write leaves the working buffer, the
// payload or the image array:
//  - N of 0 (an entry that does not exist), an entry or record past the end of the file, or a
//    truncated file: every value is set to 0 before it is read, so missing bytes read as 0. A
//    record offset of 0 (also what N of 0 reads) is read as any other: the record there lies
//    over byte 0 and the directory. A stored length that reads as 0 gives an empty array.
//  - M of 0 or 1: there is no room for V; the array is empty.
//  - M of 65535: read as 65535 bytes (its low 16 bits), as any M.
//  - V of 32768 or more: the array gets V words and 2V bytes (up to 131070) are expanded.
//  - A stream that ends before its count, or whose last literal would meet an equal byte past
//    the stream: expansion stops at the end of the payload; the rest of the array stays 0.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <vector>

namespace kestova {

void ReadImage(std::vector<std::uint16_t>& image, std::uint16_t const& handle, std::uint16_t const& number);

}
