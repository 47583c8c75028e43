// Pictures for a person to look at: every image through the palette, the opening stripes, each
// recolouring of the transition tour, and frames of the fly-by and the finale, as PPM files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestova::assets {

// The six blocks in archive order (Image1 first). Returns false when a file cannot be written.
bool WritePreviews(std::string const& directory, std::vector<std::vector<std::uint8_t>> const& images, std::array<std::uint8_t, 768> const& palette);

}
