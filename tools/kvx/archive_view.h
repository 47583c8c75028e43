// A strict reading of an image archive from memory, for the tool: where the library's reader
// gives every malformed archive some defined result, this names what is wrong.
//
// The format has no entry count: the directory runs from byte 1 up to the first byte of the
// lowest record offset seen (the writer puts the records right after the directory).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

struct ArchiveRecord {
    std::string label;                 // raw bytes
    std::uint32_t entry_offset = 0;    // where the directory entry begins
    std::uint32_t record_offset = 0;   // R
    std::uint16_t stored_length = 0;   // M: the bytes after the length field
    std::uint16_t expanded_words = 0;  // V; 0 = plain
    std::vector<std::uint8_t> block;   // the image block: what ReadImage gives (padding included)
    int width = 0;                     // pixels
    int height = 0;

    bool coded() const { return expanded_words != 0; }
    // The block's pixels, row by row: width x height bytes after the 4-byte header.
    std::span<std::uint8_t const> pixels() const;
};

// Every image of the archive, in directory order. Throws Failure(file, what) on anything
// malformed: a truncated directory or record, offsets outside the file, M outside 2..65534,
// V over 32767, a coded payload that does not expand to exactly 2V bytes, a block shorter
// than its header says.
std::vector<ArchiveRecord> ReadArchive(std::span<std::uint8_t const> bytes, std::string const& file);

}
