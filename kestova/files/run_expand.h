// The run-length code of the image archive. Items, with b the byte an item begins with:
//   literal  b           (the next byte differs from b)   -> b once
//   run      b, b, k     (k unsigned 0..255)              -> k copies of b
// There is no header, length or end marker.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kestova/pages/location.h"

namespace kestova {

// Expands the stream at `source` into `count` bytes at `destination`, stopping at the first
// item that does not fit the room left (none of its bytes are written); destination bytes that
// no whole item reached keep their contents.
//
// The stream ends at the end of the source buffer (the image reader passes exactly the record's
// payload): the byte after the stream's last byte reads as "different", so a last byte is a
// literal, and a run whose count byte is missing ends the expansion. Writes stay inside the
// destination buffer.
void RunExpand(ConstByteLocation const& source, ByteLocation const& destination, std::uint16_t const& count);

// The same expansion over spans, with a count wider than 16 bits (a record's expanded word
// count V of 32768 or more asks for up to 131070 bytes): expands `stream` (whole; nothing after
// it is read) as if into `count` bytes, writing only the part of that output that falls inside
// `out`, so a reader can take just an image's header.
void ExpandRuns(std::span<std::uint8_t const> stream, std::span<std::uint8_t> out, std::size_t count);

// Codes `bytes` so that RunExpand gives them back. Pairs of equal bytes always become runs.
std::vector<std::uint8_t> RunCompress(std::span<std::uint8_t const> bytes);

}
