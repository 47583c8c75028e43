// Builds image archives in the layout that READ-IMG reads (files/read_image.h).
#pragma once

#include "kestova/platform/language_standard.h"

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

// Record offsets are 32-bit: an archive is at most this long, so that each of its bytes can be
// reached.
inline constexpr std::uint64_t kMaxArchiveBytes = 0xFFFF'FFFFu;

// The archive's bytes, or nothing when an image cannot be stored (a label over 255 bytes, or a
// record over 65534 bytes in the storage asked for) or the archive would be longer than
// kMaxArchiveBytes. Smaller picks the shorter of plain and coded, plain on a tie.
std::optional<std::vector<std::uint8_t>> BuildArchive(std::span<ArchiveImage const> images);

}
