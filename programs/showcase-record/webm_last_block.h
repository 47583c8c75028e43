// The last frame's length in a WebM file. The muxer writes a block's length only for subtitles,
// so a player took the last picture's hold for one frame's time. The encoder therefore writes
// the last frame with a placeholder, an empty block addition, which makes the muxer put that
// frame in a block group; once the file is closed, SettleLastBlockDuration() writes the
// frame's length over the placeholder in exactly as many bytes, so no size or position
// elsewhere in the file changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestova::recorder {

// The placeholder's side data: the block addition's id (1, big-endian in 8 bytes) and nothing
// after it.
inline constexpr std::size_t kBlockAdditionPlaceholderBytes = 8;

// Reads `into.size()` bytes at `at`; false where the file has fewer.
using ReadAt = std::function<bool(std::uint64_t at, std::span<std::uint8_t> into)>;

struct BlockDurationEdit {
    std::uint64_t at = 0;            // offset of the placeholder in the file
    std::vector<std::uint8_t> bytes; // what replaces it, as many bytes as it takes
};

// Finds the placeholder in the last block group of the file's last cluster and gives the bytes
// of a block duration of `duration` (in the track's time units) that take its place; nothing
// when the file (of `size` bytes) does not have that shape.
std::optional<BlockDurationEdit> PlanLastBlockDuration(ReadAt const& read, std::uint64_t size, std::uint64_t duration);

// The edit on the file at `path`. Empty on success, else what is wrong; the file is left as it
// was when the placeholder is not found.
std::string SettleLastBlockDuration(std::string const& path, std::uint64_t duration);

}
