// The archive writer's layout, apart so that a test can reach the 4 GiB limit without 4 GiB.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kestova::detail {

// The offset of each record when the directory holds entries with these label lengths and the
// records, in order, these lengths; nothing when the archive would pass kMaxArchiveBytes.
std::optional<std::vector<std::uint32_t>> RecordOffsets(std::span<std::size_t const> label_sizes, std::span<std::size_t const> record_sizes);

}
