// Byte access to files through 16-bit handles, over POSIX files.
//
// Handles are never 0 for an open file; 0 means "no file". A routine given handle 0 (or a
// handle it never handed out) touches no file and no standard stream. Positions and sizes
// are 32-bit; counts are read as their low 16 bits. Nothing is reported: a short read leaves
// the rest of the memory as it was.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/pages/location.h"

namespace kestova {

// Creates the named file (NUL-terminated at `name`), or empties an existing one, open for
// reading and writing at position 0. Stores the handle, or 0 on failure (also when no NUL
// ends the name inside its buffer).
void FileCreate(ConstByteLocation const& name, std::uint16_t& handle);

// Opens an existing file for reading and writing, stores its handle and its length, and leaves
// the position at 0. On failure stores handle 0 and leaves `size` alone. A file that may not
// be written (no write permission bit set, as the read-only attribute) does not open. When no
// file has the exact name, the one file of its folder whose name matches ignoring ASCII case
// is opened (files/name_matching.h); none or several such, and the open fails.
void FileOpen(ConstByteLocation const& name, std::uint16_t& handle, std::uint32_t& size);

void FileClose(std::uint16_t const& handle);

// Seeks to `position`, then reads up to `count` (low 16 bits) bytes to `data`, cut at the end
// of its buffer. Bytes that the file does not deliver leave the memory as it was.
void FileReadAt(ByteLocation const& data, std::uint16_t const& handle, std::uint32_t const& count, std::uint32_t const& position);

// Stores the current position, then writes `count` (low 16 bits) bytes from `data` there.
// Like every routine here, it reads all of its inputs before it stores an output.
// A count of 0 cuts the file at the current position, as the DOS write service does.
// With handle 0 nothing is written and `position` is set to 0.
void FileWrite(ConstByteLocation const& data, std::uint16_t const& handle, std::uint32_t const& count, std::uint32_t& position);

// Stores the current position (0 for handle 0 or a failed query).
void FileTell(std::uint16_t const& handle, std::uint32_t& position);

void FileSeek(std::uint16_t const& handle, std::uint32_t const& position);

}
