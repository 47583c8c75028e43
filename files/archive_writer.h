// Builds image archives in the layout that READ-IMG reads (files/read_image.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestova {

enum class RecordStorage { Smaller, Plain, Coded };

struct ArchiveImage {
    std::string label;                // at most 255 bytes; stored, never interpreted
    std::vector<std::uint8_t> block;  // an image block: header and pixels
    RecordStorage storage = RecordStorage::Smaller;
};

// The archive's bytes, or nothing when an image cannot be stored (a label over 255 bytes, or a
// record over 65534 bytes in the storage asked for). Smaller picks the shorter of plain and
// coded, plain on a tie.
std::optional<std::vector<std::uint8_t>> BuildArchive(std::span<ArchiveImage const> images);

}
